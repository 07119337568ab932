// A keyboard on which keys come in bursts, as a hand types them: a wait takes the first key of
// the next burst and the rest of it is already waiting, for a poll to find or a flush to drop.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "common/console/console.h"
#include "common/numbers/failure.h"

namespace sideline::testing {

class BurstDevice : public Device {
 public:
  explicit BurstDevice(std::vector<std::string> bursts) : bursts_(std::move(bursts)) {}
  void present(const Screen&) override {}
  int nextByte(bool wait) override {
    if (waiting_.empty()) {
      if (!wait) return -1;
      if (next_ >= bursts_.size()) throw Failure("No more keys", 3);
      waiting_ = bursts_[next_++];
    }
    const int byte = static_cast<unsigned char>(waiting_.front());
    waiting_.erase(0, 1);
    return byte;
  }
  double clockSeconds() override { return clock_ += 0.01; }
  std::size_t burstsLeft() const { return bursts_.size() - next_; }
  std::size_t keysWaiting() const { return waiting_.size(); }

 private:
  std::vector<std::string> bursts_;
  std::size_t next_ = 0;
  std::string waiting_;
  double clock_ = 36000.0;
};

}  // namespace sideline::testing
