// The histogram request between the threads that ask for histograms and the streaming thread that
// takes each request once: what a take hands over, and that two clients asking at the same time
// never get each other's argument.
#include "imaging/histogram_request.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "test_support/race_until_seen.h"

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
  // Takes that always run, so the race is tried at length even when both clients are seen early.
  constexpr int kLeastTakes = 20000;
  HistogramRequest request;
  int first = 0;
  int second = 0;
  std::atomic<bool> asking{true};
  std::atomic<int> armings{0};
  const auto client = [&](HistogramCallback callback, int* argument) {
    while (asking.load()) {
      request.Arm(callback, argument);
      armings.fetch_add(1);
    }
  };
  std::thread firstClient(client, &FirstClient, &first);
  std::thread secondClient(client, &SecondClient, &second);

  int takes = 0;
  int foreign = 0;
  bool seen[2] = {false, false};
  const auto take = [&] {
    HistogramCallback callback = nullptr;
    void* argument = nullptr;
    if (!request.Take(callback, argument)) return false;
    ++takes;
    const bool own[2] = {callback == &FirstClient && argument == &first,
                         callback == &SecondClient && argument == &second};
    for (int c = 0; c < 2; ++c) seen[c] = seen[c] || own[c];
    foreign += own[0] || own[1] ? 0 : 1;
    return true;
  };
  // Until each client's request was taken while both went on asking.
  test_support::RaceUntilSeen(
      take, [&] { return seen[0] && seen[1]; }, kLeastTakes);
  asking = false;
  firstClient.join();
  secondClient.join();
  take();  // the last arming, unless the loop took it already
  EXPECT_FALSE(take()) << "nothing is taken twice";
  EXPECT_EQ(foreign, 0) << "of " << takes << " takes";
  EXPECT_TRUE(seen[0] && seen[1]) << "the takes never met both clients' requests";
  EXPECT_LE(takes, armings.load()) << "an arming taken twice";
}

}  // namespace
