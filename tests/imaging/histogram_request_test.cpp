// The histogram request between the threads that ask for histograms and the streaming thread that
// takes each request once: what a take hands over, and that two clients asking at the same time
// never get each other's argument.
#include "imaging/histogram_request.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace imaging;  // the room under test

namespace {

void RQ5500_CALLBACK FirstClient(const double*, const double*, const double*, const double*,
                                 void*) {}
void RQ5500_CALLBACK SecondClient(const double*, const double*, const double*, const double*,
                                  void*) {}

TEST(HistogramRequest, EachArmingIsTakenOnceAndTheLatestCounts) {
  HistogramRequest request;
  HistogramCallback callback = nullptr;
  void* argument = nullptr;
  EXPECT_FALSE(request.Take(callback, argument)) << "nothing armed";

  int first = 0;
  int second = 0;
  request.Arm(&FirstClient, &first);
  request.Arm(&SecondClient, &second);
  ASSERT_TRUE(request.Take(callback, argument));
  EXPECT_EQ(callback, &SecondClient);
  EXPECT_EQ(argument, &second);
  EXPECT_FALSE(request.Take(callback, argument)) << "a request is one-shot";

  // Histograms without anybody to call: auto levels still wants them.
  request.Arm(nullptr, nullptr);
  EXPECT_TRUE(request.Take(callback, argument));
  EXPECT_EQ(callback, nullptr);
}

TEST(HistogramRequest, ClientsAskingTogetherKeepTheirOwnArguments) {
  constexpr int kArmings = 20000;
  HistogramRequest request;
  int first = 0;
  int second = 0;
  std::atomic<int> arming{2};
  const auto client = [&](HistogramCallback callback, int* argument) {
    for (int i = 0; i < kArmings; ++i) request.Arm(callback, argument);
    arming.fetch_sub(1);
  };
  std::thread firstClient(client, &FirstClient, &first);
  std::thread secondClient(client, &SecondClient, &second);

  int takes = 0;
  int foreign = 0;
  const auto take = [&] {
    HistogramCallback callback = nullptr;
    void* argument = nullptr;
    if (!request.Take(callback, argument)) return false;
    ++takes;
    const bool own = (callback == &FirstClient && argument == &first) ||
                     (callback == &SecondClient && argument == &second);
    foreign += own ? 0 : 1;
    return true;
  };
  while (arming.load() > 0) take();
  firstClient.join();
  secondClient.join();
  take();  // the last arming, unless the loop took it already
  EXPECT_FALSE(take()) << "nothing is taken twice";
  EXPECT_EQ(foreign, 0) << "of " << takes << " takes";
  EXPECT_GT(takes, 0);
  EXPECT_LE(takes, 2 * kArmings);
}

}  // namespace
