#include "application/planning/services/continued_stage.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace zorvek {
namespace {

// A stage after a shallower one whose plan leaves many cards out, on a fake clock: each run
// takes two seconds and ends as the case says, of 64 cards; the runs are told where they
// start from.
struct ScriptedEnding {
  QString name{};
  int placed = 0;
  bool complete = false;
  int total = 64;
  double elapsed_ms = -1.0;
};

// A stage whose runs end as given, in turn, each two seconds later on the fake clock; it notes
// which ending each run went on from ("" from scratch).
class ScriptedStage final : public ContinuedStage<ScriptedEnding> {
 public:
  ScriptedStage(const std::vector<ScriptedEnding>& runs, double& now_s) : runs_(runs), now_s_(now_s) {}

  ScriptedEnding run(const SearchBudget&, const ScriptedEnding* from, bool) override {
    now_s_ += 2.0;
    started_from.push_back(from ? from->name : QString());
    return runs_.at(next_++);
  }
  bool far_from_complete(const ScriptedEnding& ending) const override { return !ending.complete; }
  bool complete(const ScriptedEnding& ending) const override { return ending.complete; }
  int placed(const ScriptedEnding& ending) const override { return ending.placed; }
  int total(const ScriptedEnding& ending) const override { return ending.total; }
  bool settled(const ScriptedEnding&) const override { return false; }
  bool cancelled(const ScriptedEnding&) const override { return false; }
  bool ends_better(const ScriptedEnding& candidate, const ScriptedEnding& kept) const override {
    return candidate.placed > kept.placed;
  }
  void set_elapsed_ms(ScriptedEnding& ending, double elapsed_ms) const override { ending.elapsed_ms = elapsed_ms; }

  QStringList started_from;

 private:
  const std::vector<ScriptedEnding>& runs_;
  double& now_s_;
  std::size_t next_ = 0;
};

TEST(ContinuedStageTest, AContinuationThatPlacedMoreGoesOnFromItsOwnPlanAndOneThatPlacedNoneConstructsAgain) {
  struct Case {
    const char* label;
    ScriptedEnding shallower;
    std::vector<ScriptedEnding> runs;  // the continuation, then the run after it
    QStringList started_from;  // per run: the ending it went on from ("" from scratch)
    QString kept;
  };
  const Case cases[] = {
      {"a continuation that placed more goes on from its plan",
       {"quick", 60},
       {{"continued", 63}, {"went on", 65}},
       {"quick", "continued"},
       "went on"},
      {"the run after a continuation that placed more keeps the continuation when it ends no better",
       {"quick", 60},
       {{"continued", 63}, {"went on", 63}},
       {"quick", "continued"},
       "continued"},
      {"a continuation that placed no more is a dead end: the stage constructs from scratch",
       {"quick", 60},
       {{"continued", 60}, {"fresh", 62}},
       {"quick", ""},
       "fresh"},
      {"a fresh construction that ends below the continuation leaves the continuation",
       {"quick", 60},
       {{"continued", 60}, {"fresh", 55}},
       {"quick", ""},
       "continued"},
      {"a continuation that placed more but still leaves over a fifth out may be on a dead end",
       {"quick", 40},
       {{"continued", 50}, {"fresh", 60}},
       {"quick", ""},
       "fresh"},
      {"a continuation that completed the plan is improved further",
       {"quick", 60},
       {{"continued", 64, true}, {"improved", 64, true}},
       {"quick", "continued"},
       "continued"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    double now_s = 0.0;
    ScriptedStage stage(c.runs, now_s);
    const ScriptedEnding kept = continued_stage_ending(SearchBudget::normal(), [&] { return now_s; },
                                              &c.shallower, /*deeper_follows=*/false, stage);
    EXPECT_EQ(stage.started_from, c.started_from);
    EXPECT_EQ(kept.name, c.kept);
    EXPECT_EQ(kept.elapsed_ms, 4000.0);
  }
}

}  // namespace
}  // namespace zorvek
