/*
 * Runs ThreadProc on its own thread and passes it one command at a time. CallWorker posts a
 * command and blocks until Reply hands back a result or endedEvent_ shows that ThreadProc has
 * returned. callLock_ allows a single exchange at once, so one command field and one result field
 * are enough.
 */
#include "kit/am_thread.h"

CAMThread::CAMThread() = default;

CAMThread::~CAMThread() { Close(); }

bool CAMThread::Create() {
  if (ThreadExists()) return false;
  endedEvent_.Reset();
  return thread_.Start([this] {
    ThreadProc();
    endedEvent_.Set();
  });
}

DWORD CAMThread::CallWorker(DWORD command) {
  platform::MutexLock lock(callLock_);
  if (!ThreadExists()) return static_cast<DWORD>(E_FAIL);
  command_.store(command, std::memory_order_relaxed);
  commandWaiting_.store(true, std::memory_order_release);
  commandEvent_.Set();
  platform::Event* const answers[] = {&replyEvent_, &endedEvent_};
  if (platform::WaitAny(answers, 2, platform::kInfinite) == 0) {
    return result_.load(std::memory_order_acquire);
  }
  // The worker is gone and nobody will take the command.
  commandWaiting_.store(false, std::memory_order_release);
  commandEvent_.Reset();
  return static_cast<DWORD>(E_FAIL);
}

void CAMThread::Close() { thread_.Join(); }

DWORD CAMThread::GetRequest() {
  platform::WaitOne(commandEvent_, platform::kInfinite);
  return command_.load(std::memory_order_relaxed);
}

bool CAMThread::CheckRequest(DWORD* command) const {
  if (!commandWaiting_.load(std::memory_order_acquire)) return false;
  if (command != nullptr) *command = command_.load(std::memory_order_relaxed);
  return true;
}

void CAMThread::Reply(DWORD result) {
  // replyEvent_ comes last: once it is set, the next caller may post a command, and a later reset
  // would wipe out that command's signal.
  result_.store(result, std::memory_order_release);
  commandWaiting_.store(false, std::memory_order_release);
  commandEvent_.Reset();
  replyEvent_.Set();
}
