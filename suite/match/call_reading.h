// What a coordinator reads of the other side's calls: how often it made each call on each kind
// of down and on each down, what followed its last call and what followed its last two, the
// older calls fading; and how well each of the four has foretold its calls of late, so that the
// forecast leans on the readings that know this side best. A side that varies its calls is read
// by the kind of down; a side that repeats a sequence, or calls by the down, is read by that.
#pragma once

#include "common/numbers/numbers.h"

namespace sideline::suite {

inline constexpr int DownKinds = 3;  // short yardage, ordinary, long yardage

template <int N>
class CallReading {
 public:
  // The chance of each call next on a down of kind and number down (1 to 4); whenNone where
  // nothing was seen yet.
  void forecast(int kind, int down, const double (&whenNone)[N], double (&chances)[N]) const {
    double readings[Readings][N];
    read(kind, down, whenNone, readings);
    double weight[Readings];
    double sum = 0;
    for (int r = 0; r < Readings; ++r) {
      const double skill = skill_[r];
      weight[r] = skill * skill * skill * skill;
      sum += weight[r];
    }
    for (int c = 0; c < N; ++c) {
      chances[c] = 0;
      for (int r = 0; r < Readings; ++r) chances[c] += weight[r] / sum * readings[r][c];
    }
  }

  // The calls of this kind of down seen, faded: how sure a reading of it can be.
  double seen(int kind) const {
    double total = 0;
    for (const Real count : byKind_[kind]) total += count;
    return total;
  }

  // The call made on a down of kind and number down: each reading is scored on how well it
  // foretold it, then learns it.
  void observe(int kind, int down, int call) {
    double uniform[N];
    for (double& chance : uniform) chance = 1.0 / N;
    double readings[Readings][N];
    read(kind, down, uniform, readings);
    for (int r = 0; r < Readings; ++r) {
      skill_[r] = static_cast<Real>(SkillKept * skill_[r] + (1 - SkillKept) * readings[r][call]);
    }
    learn(byKind_[kind], call, KindKept);
    learn(byDown_[downRow(down)], call, KindKept);
    learn(afterOne_[last_], call, SequenceKept);
    learn(afterTwo_[beforeLast_][last_], call, SequenceKept);
    beforeLast_ = last_;
    last_ = call;
  }

  bool operator==(const CallReading&) const = default;

 private:
  static constexpr int Readings = 4;
  static constexpr Real KindKept = 0.8f;      // a call seen before, at each new one
  static constexpr Real SequenceKept = 0.9f;  // a sequence is read over a longer stretch
  static constexpr Real SkillKept = 0.8f;
  static constexpr double Prior = 0.05;  // each call's count before any is seen in a row

  static int downRow(int down) { return down < 1 ? 0 : down > 4 ? 3 : down - 1; }
  static void learn(Real (&row)[N], int call, Real kept) {
    for (Real& count : row) count *= kept;
    row[call] += 1;
  }
  static void share(const Real (&row)[N], double (&out)[N]) {
    double total = 0;
    for (const Real count : row) total += count;
    for (int c = 0; c < N; ++c) out[c] = (row[c] + Prior) / (total + N * Prior);
  }

  // Each reading's forecast: by the kind of down, by its number, after the last call, after
  // the last two.
  void read(int kind, int down, const double (&whenNone)[N],
            double (&readings)[Readings][N]) const {
    const double total = seen(kind);
    for (int c = 0; c < N; ++c) {
      readings[0][c] = total > 0 ? byKind_[kind][c] / total : whenNone[c];
    }
    share(byDown_[downRow(down)], readings[1]);
    share(afterOne_[last_], readings[2]);
    share(afterTwo_[beforeLast_][last_], readings[3]);
  }

  Real byKind_[DownKinds][N] = {};
  Real byDown_[4][N] = {};
  Real afterOne_[N + 1][N] = {};  // row N: before the side's first call
  Real afterTwo_[N + 1][N + 1][N] = {};
  Real skill_[Readings] = {1.0f / N, 1.0f / N, 1.0f / N, 1.0f / N};
  int last_ = N;
  int beforeLast_ = N;
};

}  // namespace sideline::suite
