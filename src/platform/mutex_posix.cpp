#include <mutex>

#include "platform/mutex.h"

namespace platform {

Mutex::Mutex() : native_(new std::mutex) {}
Mutex::~Mutex() { delete static_cast<std::mutex*>(native_); }
void Mutex::Lock() { static_cast<std::mutex*>(native_)->lock(); }
void Mutex::Unlock() { static_cast<std::mutex*>(native_)->unlock(); }

}  // namespace platform
