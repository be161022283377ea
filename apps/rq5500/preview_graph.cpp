/*
 * Builds source, grabber and renderer into one filter graph and ties the renderer's window and the
 * graph's events to the viewer's window. Build comes first, since the other steps use the
 * interfaces it fetches; then ShowIn, Place and Run. Each step runs only while the result so far
 * is a success, so the first failure is the one returned, and the destructor undoes whatever part
 * was reached.
 */
#include "preview_graph.h"

#include "dshow_client/system_filters.h"

namespace cli {
namespace {

template <typename Interface>
HRESULT Create(REFCLSID clsid, REFIID iid, ComPtr<Interface>& object) {
  return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid,
                          reinterpret_cast<void**>(object.ReleaseAndGetAddressOf()));
}

template <typename Interface>
HRESULT Query(IUnknown* object, REFIID iid, ComPtr<Interface>& found) {
  return object->QueryInterface(iid, reinterpret_cast<void**>(found.ReleaseAndGetAddressOf()));
}

// The renderer's window inside the viewer's: no frame of its own, and no drawing over its
// siblings.
constexpr long kChildVideoStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

}  // namespace

// Each pointer is tested because Build may have stopped at any step. The graph stops before the
// tap is taken off the grabber, so no sample is on its way to it by then.
PreviewGraph::~PreviewGraph() {
  if (control_) control_->Stop();
  if (events_) events_->SetNotifyWindow(0, 0, 0);
  if (grabber_) grabber_->SetCallback(nullptr, 0);
  // A renderer's window left as another window's child would go with that window.
  if (owned_) {
    videoWindow_->put_Visible(OAFALSE);
    videoWindow_->put_Owner(0);
  }
}

HRESULT PreviewGraph::Build(IBaseFilter* source, ISampleGrabberCB* tap) {
  source_ = source;
  HRESULT result = Create(CLSID_FilterGraph, IID_IGraphBuilder, graph_);
  if (SUCCEEDED(result)) result = Query(graph_.Get(), IID_IMediaControl, control_);
  if (SUCCEEDED(result)) result = Query(graph_.Get(), IID_IMediaEventEx, events_);
  if (SUCCEEDED(result)) {
    result = Create(system_filters::kSampleGrabber, IID_IBaseFilter, grabberFilter_);
  }
  if (SUCCEEDED(result)) result = Query(grabberFilter_.Get(), IID_ISampleGrabber, grabber_);
  if (SUCCEEDED(result)) result = Create(CLSID_VideoRenderer, IID_IBaseFilter, renderer_);
  if (SUCCEEDED(result)) result = Query(renderer_.Get(), IID_IVideoWindow, videoWindow_);
  if (FAILED(result)) return result;

  // Only the major type and subtype are set; the grabber leaves the empty fields open, so the
  // picture's size and rate are the source's to choose.
  AM_MEDIA_TYPE wanted = {};
  wanted.majortype = MEDIATYPE_Video;
  wanted.subtype = MEDIASUBTYPE_RGB24;
  result = grabber_->SetMediaType(&wanted);
  // Method 0 makes the grabber call SampleCB with the sample itself; 1 would call BufferCB.
  if (SUCCEEDED(result)) result = grabber_->SetCallback(tap, 0);
  if (SUCCEEDED(result)) result = graph_->AddFilter(source, L"RQ5500");
  if (SUCCEEDED(result)) result = graph_->AddFilter(grabberFilter_.Get(), L"Sample Grabber");
  if (SUCCEEDED(result)) result = graph_->AddFilter(renderer_.Get(), L"Video Renderer");
  ComPtr<ICaptureGraphBuilder2> builder;
  if (SUCCEEDED(result)) {
    result = Create(CLSID_CaptureGraphBuilder2, IID_ICaptureGraphBuilder2, builder);
  }
  if (SUCCEEDED(result)) result = builder->SetFiltergraph(graph_.Get());
  if (SUCCEEDED(result)) {
    // FALSE accepts the pin whether it is connected or not, and 0 takes the first match.
    result = builder->FindPin(source, PINDIR_OUTPUT, &PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, FALSE,
                              0, sourcePin_.ReleaseAndGetAddressOf());
  }
  if (SUCCEEDED(result)) {
    result = builder->RenderStream(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, source,
                                   grabberFilter_.Get(), renderer_.Get());
  }
  return result;
}

HRESULT PreviewGraph::ShowIn(HWND window, UINT eventMessage) {
  HRESULT result = events_->SetNotifyWindow(reinterpret_cast<OAHWND>(window),
                                            static_cast<long>(eventMessage), 0);
  if (SUCCEEDED(result)) result = videoWindow_->put_Owner(reinterpret_cast<OAHWND>(window));
  if (FAILED(result)) return result;
  // Set as soon as the window has its new owner, so that a failure in the steps below still makes
  // the destructor give it back.
  owned_ = true;
  result = videoWindow_->put_WindowStyle(kChildVideoStyle);
  // Keys and clicks on the picture reach the viewer's window, whose menu keys then work.
  if (SUCCEEDED(result)) result = videoWindow_->put_MessageDrain(reinterpret_cast<OAHWND>(window));
  if (SUCCEEDED(result)) result = videoWindow_->put_Visible(OATRUE);
  return result;
}

void PreviewGraph::Place(const RECT& place) {
  if (!owned_) return;
  // The call takes a width and a height, not the right and bottom edges: left 100 and right 740
  // give 640.
  videoWindow_->SetWindowPosition(place.left, place.top, place.right - place.left,
                                  place.bottom - place.top);
}

HRESULT PreviewGraph::Run() {
  const HRESULT result = control_->Run();
  if (FAILED(result)) {
    // Windows stops the graph itself when a filter cannot start; Wine's leaves the others paused.
    control_->Stop();
    grabberFilter_->Stop();
    renderer_->Stop();
  }
  return result;
}

bool PreviewGraph::NextEvent(long& code, LONG_PTR& param) {
  LONG_PTR second = 0;
  // A timeout of 0 returns at once when the queue is empty.
  if (!events_ || events_->GetEvent(&code, &param, &second, 0) != S_OK) return false;
  // Frees what the event's parameters hold, so the caller may use param only as a number, not as a
  // pointer or string.
  events_->FreeEventParams(code, param, second);
  return true;
}

}  // namespace cli
