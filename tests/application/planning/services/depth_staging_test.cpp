#include "application/planning/services/depth_staging.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace zorvek {
namespace {

// Stages that each take one second of a fake clock and end as the case says: the placement
// and the regeneration services hand their own runs and endings to the same staging.
TEST(DepthStagingTest, ADeeperRunMakesTheShallowerRunsFirstInTheTimeLeftAndKeepsTheBetterEnding) {
  struct Ending {
    QString strategy{};
    int placed = 0;
    bool settled = false;
    bool cancelled = false;
    double elapsed_ms = -1.0;  // as the stage left it
  };
  struct Case {
    const char* label;
    SearchBudget budget;
    std::map<QString, Ending> endings;  // by strategy
    QStringList runs;
    std::vector<double> hard_limits_s;
    QString kept;
    double elapsed_ms;
    QStringList depth_endings;  // each depth's budget strategy and the strategy of its ending
  };
  const Case cases[] = {
      {"quick runs once",
       SearchBudget::quick(),
       {{"quick", {"quick", 5}}},
       {"quick"},
       {15.0},
       "quick",
       -1.0,
       {"quick:quick"}},
      {"each deeper stage ends better",
       SearchBudget::thorough(),
       {{"quick", {"quick", 5}}, {"normal", {"normal", 6}}, {"deep", {"deep", 7}}},
       {"quick", "normal", "deep"},
       {15.0, 79.0, 298.0},
       "deep",
       3000.0,
       {"quick:quick", "normal:normal", "deep:deep"}},
      {"a shortened run stages the shallower presets shortened alike",
       scaled_in_time(SearchBudget::thorough(), 0.1),
       {{"quick", {"quick", 5}}, {"normal", {"normal", 6}}, {"deep", {"deep", 7}}},
       {"quick", "normal", "deep"},
       {1.5, 7.0, 28.0},
       "deep",
       3000.0,
       {"quick:quick", "normal:normal", "deep:deep"}},
      {"a deeper stage that ends no better keeps the shallower",
       SearchBudget::normal(),
       {{"quick", {"quick", 5}}, {"normal", {"normal", 5}}},
       {"quick", "normal"},
       {15.0, 79.0},
       "quick",
       2000.0,
       {"quick:quick", "normal:quick"}},
      {"a settled first stage is the answer at every depth",
       SearchBudget::thorough(),
       {{"quick", {"quick", 0, /*settled=*/true}}},
       {"quick"},
       {15.0},
       "quick",
       -1.0,
       {"quick:quick", "normal:quick", "deep:quick"}},
      {"a cancelled deeper stage ends the run as it is",
       SearchBudget::normal(),
       {{"quick", {"quick", 5}}, {"normal", {"normal", 9, false, /*cancelled=*/true}}},
       {"quick", "normal"},
       {15.0, 79.0},
       "normal",
       -1.0,
       {"quick:quick", "normal:normal"}},
  };
  // Each stage takes one second of the fake clock and ends as the case says.
  class CaseRuns final : public DepthRuns<Ending> {
   public:
    CaseRuns(const Case& c, double& now_s) : case_(c), now_s_(now_s) {}
    Ending run_once(const SearchBudget& budget, bool deeper_follows) override {
      now_s_ += 1.0;
      runs.push_back(budget.strategy);
      if (!deeper_follows) last_stages.push_back(budget.strategy);
      hard_limits_s.push_back(budget.hard_time_limit_s.value_or(-1.0));
      return case_.endings.at(budget.strategy);
    }
    void depth_ended(const SearchBudget& budget, const Ending& ending) override {
      depth_endings.push_back(budget.strategy + u':' + ending.strategy);
    }
    QStringList runs;
    std::vector<double> hard_limits_s;
    QStringList depth_endings;
    QStringList last_stages;  // the stages told that no deeper one follows

   private:
    const Case& case_;
    double& now_s_;
  };
  class CaseEndings final : public StageEndings<Ending> {
   public:
    bool settled(const Ending& ending) const override { return ending.settled || ending.cancelled; }
    bool cancelled(const Ending& ending) const override { return ending.cancelled; }
    bool ends_better(const Ending& candidate, const Ending& kept) const override {
      return candidate.placed > kept.placed;
    }
    void set_elapsed_ms(Ending& ending, double elapsed_ms) const override { ending.elapsed_ms = elapsed_ms; }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    double now_s = 0.0;
    CaseRuns staged(c, now_s);
    const CaseEndings endings;
    const Ending kept = run_in_depth_stages(c.budget, [&] { return now_s; }, staged, endings);
    EXPECT_EQ(staged.runs, c.runs);
    EXPECT_EQ(staged.hard_limits_s, c.hard_limits_s);
    EXPECT_EQ(kept.strategy, c.kept);
    EXPECT_EQ(kept.elapsed_ms, c.elapsed_ms);
    EXPECT_EQ(staged.depth_endings, c.depth_endings);
    // Only the requested depth's own stage may run to its clock; each one before it may hand
    // over to the next once it stalls.
    EXPECT_EQ(staged.last_stages,
              staged.runs.back() == c.budget.strategy ? QStringList{c.budget.strategy} : QStringList{})
        << staged.runs.join(u',').toStdString();
  }
}

}  // namespace
}  // namespace zorvek
