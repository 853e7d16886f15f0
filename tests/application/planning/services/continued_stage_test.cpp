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
TEST(ContinuedStageTest, AContinuationThatPlacedMoreGoesOnFromItsOwnPlanAndOneThatPlacedNoneConstructsAgain) {
  struct Ending {
    QString name{};
    int placed = 0;
    bool complete = false;
    int total = 64;
    double elapsed_ms = -1.0;
  };
  struct Case {
    const char* label;
    Ending shallower;
    std::vector<Ending> runs;  // the continuation, then the run after it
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
    std::size_t run = 0;
    QStringList started_from;
    const ContinuedStage<Ending> stage{
        .run =
            [&](const SearchBudget&, const Ending* from, bool) {
              now_s += 2.0;
              started_from.push_back(from ? from->name : QString());
              return c.runs.at(run++);
            },
        .far_from_complete = [](const Ending& ending) { return !ending.complete; },
        .complete = [](const Ending& ending) { return ending.complete; },
        .placed = [](const Ending& ending) { return ending.placed; },
        .total = [](const Ending& ending) { return ending.total; },
        .settled = [](const Ending&) { return false; },
        .cancelled = [](const Ending&) { return false; },
        .ends_better = [](const Ending& candidate, const Ending& kept) { return candidate.placed > kept.placed; },
        .set_elapsed_ms = [](Ending& ending, double elapsed_ms) { ending.elapsed_ms = elapsed_ms; },
    };
    const Ending kept = continued_stage_ending(SearchBudget::normal(), [&] { return now_s; },
                                              &c.shallower, /*deeper_follows=*/false, stage);
    EXPECT_EQ(started_from, c.started_from);
    EXPECT_EQ(kept.name, c.kept);
    EXPECT_EQ(kept.elapsed_ms, 4000.0);
  }
}

}  // namespace
}  // namespace zorvek
