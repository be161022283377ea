#pragma once
// The viewer's graph in the system's filter graph: the capture device's filter, the Sample Grabber
// with the viewer's tap (RGB24 video), and the system's video renderer, connected by the capture
// graph builder as capture programs connect them. The renderer's video window becomes a child of
// the viewer's window, where the viewer places it; the graph's events are posted to that window.
//
// Threads: the viewer's window thread, which has COM in a single-threaded apartment; the
// renderer's window belongs to it.

#include <dshow.h>
#include <qedit.h>
#include <wrl/client.h>

namespace cli {

template <typename Interface>
using ComPtr = Microsoft::WRL::ComPtr<Interface>;

class PreviewGraph {
 public:
  PreviewGraph() = default;
  // Stops the graph, takes the video window back from the viewer's window and lets everything go.
  ~PreviewGraph();
  PreviewGraph(const PreviewGraph&) = delete;
  PreviewGraph& operator=(const PreviewGraph&) = delete;

  // Connects source through a grabber that calls tap (which outlives the graph) into the video
  // renderer; the first failure's result.
  HRESULT Build(IBaseFilter* source, ISampleGrabberCB* tap);
  // Makes the renderer's video window a child of window and posts the graph's events to it as
  // eventMessage.
  HRESULT ShowIn(HWND window, UINT eventMessage);
  // Where the video window shows the picture, in the client coordinates of its parent.
  void Place(const RECT& place);
  // Starts the stream; on failure every filter is stopped again.
  HRESULT Run();

  // The next event the graph reported, without waiting: its code and first parameter; false when
  // none is left.
  bool NextEvent(long& code, LONG_PTR& param);

  IBaseFilter* Source() const { return source_.Get(); }
  // The source's output pin, which has pages of its own; null before Build.
  IPin* SourcePin() const { return sourcePin_.Get(); }

 private:
  ComPtr<IBaseFilter> source_;
  ComPtr<IPin> sourcePin_;
  ComPtr<IGraphBuilder> graph_;
  ComPtr<IMediaControl> control_;
  ComPtr<IMediaEventEx> events_;
  ComPtr<IBaseFilter> grabberFilter_;
  ComPtr<ISampleGrabber> grabber_;
  ComPtr<IBaseFilter> renderer_;
  ComPtr<IVideoWindow> videoWindow_;
  bool owned_ = false;  // the video window is a child of the viewer's
};

}  // namespace cli
