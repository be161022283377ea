#include "kit/source_stream.h"

#include "kit/source.h"
#include "platform/clock.h"

namespace {

// How long the loop waits before it asks again for a sample the allocator could not give.
constexpr uint32_t kSampleRetryMs = 1;

}  // namespace

CSourceStream::CSourceStream(const wchar_t* objectName, HRESULT* result, CSource* filter,
                             const wchar_t* pinName)
    : CBaseOutputPin(objectName, filter, filter->StateLock(), pinName), source_(filter) {
  const HRESULT added = filter->AddPin(this);
  if (FAILED(added) && result != nullptr) *result = added;
}

CSourceStream::~CSourceStream() {
  // A filter stops before it goes, so its pins are deleted inactive; this only keeps the worker
  // of a pin deleted otherwise from outliving it.
  if (ThreadExists()) {
    Stop();
    EndWorker();
  }
  source_->RemovePin(this);
}

HRESULT CSourceStream::GetMediaType(int position, CMediaType* mediaType) {
  if (mediaType == nullptr) return E_POINTER;
  if (position < 0) return E_INVALIDARG;
  if (position > 0) return VFW_S_NO_MORE_ITEMS;
  return GetMediaType(mediaType);
}

HRESULT CSourceStream::CheckMediaType(const AM_MEDIA_TYPE* mediaType) {
  if (mediaType == nullptr) return E_POINTER;
  for (int position = 0;; ++position) {
    CMediaType own;
    if (GetMediaType(position, &own) != S_OK) return S_FALSE;
    if (MediaTypesEqual(own, *mediaType)) return S_OK;
  }
}

HRESULT CSourceStream::Active() {
  platform::RecursiveMutexLock lock(lock_);
  if (!IsConnected()) return S_OK;
  if (ThreadExists()) return S_FALSE;  // active already
  HRESULT result = CBaseOutputPin::Active();
  if (FAILED(result)) return result;
  if (!Create()) {
    CBaseOutputPin::Inactive();
    return E_FAIL;
  }
  result = Init();
  if (SUCCEEDED(result)) result = Pause();
  if (FAILED(result)) {
    // Nothing stays behind: the next activation starts a new worker.
    EndWorker();
    CBaseOutputPin::Inactive();
  }
  return result;
}

HRESULT CSourceStream::Inactive() {
  platform::RecursiveMutexLock lock(lock_);
  if (!IsConnected()) return S_OK;
  // Decommitting first frees a worker that waits for a sample; it then sees the stop.
  const HRESULT result = CBaseOutputPin::Inactive();
  if (ThreadExists()) {
    Stop();
    EndWorker();
  }
  return result;
}

void CSourceStream::EndWorker() {
  Exit();
  Close();
}

DWORD CSourceStream::ThreadProc() {
  // Until it has started, the worker takes no other command.
  DWORD command = 0;
  while ((command = GetRequest()) != CMD_INIT) Reply(static_cast<DWORD>(E_UNEXPECTED));
  HRESULT result = OnThreadCreate();
  if (FAILED(result)) {
    OnThreadDestroy();
    Reply(static_cast<DWORD>(result));
    return 1;
  }
  Reply(S_OK);
  for (;;) {
    command = GetRequest();
    switch (command) {
      case CMD_EXIT:
        OnThreadDestroy();
        Reply(S_OK);
        return 0;
      case CMD_PAUSE:
      case CMD_RUN:
        Reply(S_OK);
        DoBufferProcessingLoop();
        break;
      case CMD_STOP:
        Reply(S_OK);
        break;
      default:
        Reply(static_cast<DWORD>(E_NOTIMPL));
        break;
    }
  }
}

HRESULT CSourceStream::DoBufferProcessingLoop() {
  OnThreadStartPlay();
  DWORD command = 0;
  do {
    while (!CheckRequest(&command)) {
      IMediaSample* sample = nullptr;
      HRESULT result = GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
      if (FAILED(result)) {
        platform::SleepMs(kSampleRetryMs);
        continue;
      }
      result = FillBuffer(sample);
      if (result == S_OK) {
        result = Deliver(sample);
        sample->Release();
        // The downstream filter stopped or refused the sample: no error of ours.
        if (result != S_OK) return S_OK;
        continue;
      }
      sample->Release();
      if (result == S_FALSE && !FillFalseEndsStream()) continue;
      DeliverEndOfStream();
      if (result == S_FALSE) return S_OK;
      Filter()->NotifyEvent(EC_ERRORABORT, result, 0);
      return result;
    }
    if (command == CMD_RUN || command == CMD_PAUSE) {
      Reply(S_OK);
    } else if (command != CMD_STOP) {
      Reply(static_cast<DWORD>(E_UNEXPECTED));
    }
  } while (command != CMD_STOP);
  return S_FALSE;
}
