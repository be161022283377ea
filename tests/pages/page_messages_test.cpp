// The camera's callbacks post to a page's dialog from other threads; what they carry is freed
// whatever becomes of the dialog (LeakSanitizer sees what is not).

#include "pages/page_messages.h"

#include <thread>

#include "dialog_recorder.h"
#include "headless_ui/headless_windows.h"
#include "page_fixture.h"
#include "pages/page_factories.h"
#include "platform/window_messages.h"
#include "resource_ids.h"

namespace pages_test {
namespace {

using namespace pages;

// Grey is marked in bins 0 and 255 and other in bin 7 alone, so a copy cut short or put in the
// wrong channel fails the comparison; the remaining bins are zero.
struct Histograms {
  double grey[PageHistograms::kBins] = {};
  double other[PageHistograms::kBins] = {};
  Histograms() {
    grey[0] = 0.25;
    grey[255] = 0.75;
    other[7] = 1.0;
  }
};

// What a callback on the camera's thread does.
bool PostFromAnotherThread(HWND dialog) {
  // These arrays die when this function returns, before the test pumps its messages, so the post
  // has to carry a copy and not the pointers.
  const Histograms histograms;
  bool posted = false;
  std::thread camera([&] {
    // The arguments are grey, red, green and blue: green is null, and red and blue share one
    // array.
    posted =
        PostHistogramsToPage(dialog, histograms.grey, histograms.other, nullptr, histograms.other);
  });
  // Joining first makes the read of posted free of a race and keeps the captured locals alive for
  // the thread.
  camera.join();
  return posted;
}

TEST(PageMessages, HistogramsArriveAsACopy) {
  const HWND frame = MakeFrameWindow();
  {
    RecordedDialog dialog(frame, IDD_HISTOGRAM_PAGE);
    ASSERT_TRUE(PostFromAnotherThread(dialog.window));
    ASSERT_TRUE(PostToPage(dialog.window, WM_SETTINGS_CHANGED));
    PumpMessages();
    ASSERT_EQ(dialog.Count(WM_HISTOGRAM_READY), 1);
    EXPECT_EQ(dialog.Count(WM_SETTINGS_CHANGED), 1);
    for (const auto& heard : dialog.heard) {
      if (heard.message != WM_HISTOGRAM_READY) continue;
      // The block now belongs to this pointer and is freed with it, so each message's wParam may
      // be taken only once.
      const std::unique_ptr<PageHistograms> block = TakeHistograms(heard.wParam);
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(block->grey[0], 0.25);
      EXPECT_EQ(block->grey[255], 0.75);
      EXPECT_EQ(block->red[7], 1.0);
      EXPECT_EQ(block->green[7], 0.0) << "a missing histogram is empty";
      EXPECT_EQ(block->blue[7], 1.0);
    }
  }
  DestroyFrameWindow(frame);
}

TEST(PageMessages, NothingPostedToADialogThatIsGone) {
  const HWND frame = MakeFrameWindow();
  HWND gone = nullptr;
  {
    RecordedDialog dialog(frame, IDD_HISTOGRAM_PAGE);
    gone = dialog.window;
  }
  EXPECT_FALSE(PostFromAnotherThread(gone));
  EXPECT_FALSE(PostToPage(gone, WM_SETTINGS_CHANGED));
  EXPECT_EQ(platform::PendingHeadlessMessages(gone), 0u);
  DestroyFrameWindow(frame);
}

TEST(PageMessages, NothingKeptWhenTheQueueRefuses) {
  const HWND frame = MakeFrameWindow();
  {
    RecordedDialog dialog(frame, IDD_HISTOGRAM_PAGE);
    // Nothing pumps here, so the messages pile up until the queue refuses one.
    while (PostToPage(dialog.window, WM_SETTINGS_CHANGED)) {
    }
    // No message carries the block after a refusal, so the sender itself has to free it.
    EXPECT_FALSE(PostFromAnotherThread(dialog.window));
    DiscardPendingPageMessages(dialog.window);
    EXPECT_EQ(platform::PendingHeadlessMessages(dialog.window), 0u);
  }
  DestroyFrameWindow(frame);
}

// Histograms still waiting when the page goes, whether the frame deactivates it or only releases
// it, are freed with it.
TEST_F(PageTest, PendingMessagesGoWithThePage) {
  for (const bool deactivated : {true, false}) {
    Open(CreateHistogramPropertyPage);
    const HWND dialog = Dialog();
    ASSERT_TRUE(PostFromAnotherThread(dialog));
    ASSERT_TRUE(PostToPage(dialog, WM_SETTINGS_CHANGED));
    // In the second round Release alone has to clear the queue.
    if (deactivated) {
      ASSERT_EQ(page_->Deactivate(), S_OK);
    }
    page_->Release();
    // TearDown releases any page still set here, which would be a second release.
    page_ = nullptr;
    EXPECT_EQ(platform::PendingHeadlessMessages(dialog), 0u);
    EXPECT_EQ(platform::PumpHeadlessMessages(), 0u);
  }
}

}  // namespace
}  // namespace pages_test
