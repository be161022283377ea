#pragma once
// A worker thread that takes commands from other threads one at a time and answers each.
//
// Threads: any thread may CallWorker (callers are served one after another, each waiting for its
// answer). The worker alone calls GetRequest, CheckRequest and Reply. Create and Close belong to
// the thread that governs the worker's life (for a pin, the graph thread under the filter's state
// lock). A class that derives from this one must end its worker (Close) in its own destructor:
// the worker runs the derived ThreadProc.

#include <atomic>

#include "platform/event.h"
#include "platform/mutex.h"
#include "platform/thread.h"
#include "system/com.h"

class CAMThread {
 public:
  CAMThread();
  virtual ~CAMThread();
  CAMThread(const CAMThread&) = delete;
  CAMThread& operator=(const CAMThread&) = delete;

  // Starts the worker on ThreadProc; false when one exists already or the system refused.
  bool Create();
  // Hands the worker a command and waits for its reply. E_FAIL when there is no worker, or when
  // it ended without answering.
  DWORD CallWorker(DWORD command);
  // Waits for the worker to end and releases it; nothing happens when there is none.
  void Close();
  bool ThreadExists() const { return thread_.Joinable(); }

  // Worker side. GetRequest waits for the next command; CheckRequest tells, without waiting or
  // taking it, whether one is waiting; Reply answers the command and lets the caller go on.
  DWORD GetRequest();
  bool CheckRequest(DWORD* command) const;
  void Reply(DWORD result);

  // Set from the moment a command is handed over until the worker replies: a worker that waits
  // for something of its own waits on this event too, to notice commands at once.
  platform::Event& CommandEvent() { return commandEvent_; }

 protected:
  virtual DWORD ThreadProc() = 0;

 private:
  platform::Thread thread_;
  platform::Mutex callLock_;  // one caller at a time
  platform::Event commandEvent_{platform::EventReset::Manual};
  platform::Event replyEvent_{platform::EventReset::Auto};
  platform::Event endedEvent_{platform::EventReset::Manual};  // the worker left ThreadProc
  std::atomic<bool> commandWaiting_{false};
  std::atomic<DWORD> command_{0};
  std::atomic<DWORD> result_{0};
};
