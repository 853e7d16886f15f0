/*
 * Messages exchanged with the solver are checked byte by byte against the Protocol Buffers
 * encoding. The writer is tested first with small hand-worked fields, then the parameters are
 * compared with a complete expected message. The result parser is fed a response assembled with
 * the same writer, and finally broken input that it must reject with an error.
 */
#include "application/planning/cpsat/cp_solver_parameters.h"
#include "application/planning/cpsat/cp_solver_result.h"
#include "application/planning/cpsat/protobuf_wire.h"

#include "application/planning/cpsat/solver_error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zorvek {
namespace {

// Bytes are appended one at a time, so zeros inside a message are kept, where a plain string
// literal would end at the first one.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int value : values) {
    out.push_back(static_cast<char>(value));
  }
  return out;
}

TEST(WireWriter, WritesTheFormatsReferenceEncodings) {
  struct Case {
    const char* name;
    void (*write)(WireWriter&);
    std::string expected;
  };
  // A tag is the field number times 8 plus the wire type, so field 1 as a varint is 0x08. Varints
  // carry seven bits per byte, lowest first: 150 is 22 + 128, giving 0x96 with the continuation
  // bit and then 0x01.
  const Case cases[] = {
      {"varint", [](WireWriter& w) { w.add_int(1, 150); }, bytes({0x08, 0x96, 0x01})},
      {"zero is written when asked", [](WireWriter& w) { w.add_int(31, 0); },
       bytes({0xf8, 0x01, 0x00})},
      {"negative int32 takes ten bytes",
       [](WireWriter& w) { w.add_int(2, -1); },
       bytes({0x10, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01})},
      {"double", [](WireWriter& w) { w.add_double(36, 0.2); },
       bytes({0xa1, 0x02, 0x9a, 0x99, 0x99, 0x99, 0x99, 0x99, 0xc9, 0x3f})},
      {"packed",
       [](WireWriter& w) {
         // The values take one, two and three bytes, so the length in front of them is 6.
         const std::int64_t v[] = {3, 270, 86942};
         w.add_packed(4, v);
       },
       bytes({0x22, 0x06, 0x03, 0x8e, 0x02, 0x9e, 0xa7, 0x05})},
      {"packed negative literal",
       [](WireWriter& w) { const int v[] = {-2}; w.add_packed(1, v); },
       bytes({0x0a, 0x0a, 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01})},
      {"empty packed is omitted", [](WireWriter& w) { w.add_packed(1, std::vector<int>{}); }, ""},
      {"nested message",
       [](WireWriter& w) {
         // A nested message is written separately first, because its length, here 3 bytes, has to
         // stand before its content.
         WireWriter inner;
         inner.add_int(1, 150);
         w.add_message(3, inner);
       },
       bytes({0x1a, 0x03, 0x08, 0x96, 0x01})},
  };
  for (const Case& c : cases) {
    WireWriter writer;
    c.write(writer);
    EXPECT_EQ(writer.bytes(), c.expected) << c.name;
  }
}

TEST(CpSolverParameters, SendsExactlyTheParametersThatAreSet) {
  const std::string keep_sigint = bytes({0xb8, 0x08, 0x00});  // catch_sigint_signal 135: false
  // Even untouched parameters send one field. Leaving it out would let the solver fall back to its
  // own default and install a SIGINT handler.
  EXPECT_EQ(CpSolverParameters{}.serialize(), keep_sigint);
  CpSolverParameters parameters;
  parameters.random_seed = 0;  // not the solver's default (1), so it must be sent
  parameters.num_workers = 3;
  parameters.search_branching = CpSearchBranching::FixedSearch;
  parameters.stop_after_first_solution = true;
  parameters.max_time_in_seconds = 0.2;
  parameters.keep_all_feasible_solutions_in_presolve = true;
  parameters.max_deterministic_time = 2.0;
  parameters.absolute_gap_limit = 2.0;
  parameters.max_presolve_iterations = 1;
  // Zero is a meaningful setting here and has to be sent, so being set cannot be judged by the
  // value being nonzero.
  parameters.probing_level = 0;
  parameters.symmetry_level = 0;
  // The comparison covers the order of the fields as well. Protocol Buffers readers accept any
  // order, but moving a field in serialize would require the same move here.
  EXPECT_EQ(parameters.serialize(),
            keep_sigint + bytes({0xf8, 0x01, 0x00,  // random_seed 31
                                 0xa1, 0x02, 0x9a, 0x99, 0x99, 0x99, 0x99, 0x99, 0xc9,
                                 0x3f,              // max_time_in_seconds 36
                                 0x99, 0x04, 0, 0, 0, 0, 0, 0, 0, 0x40,  // max_deterministic_time 67
                                 0xf9, 0x09, 0, 0, 0, 0, 0, 0, 0, 0x40,  // absolute_gap_limit 159
                                 0x90, 0x05, 0x01,  // search_branching 82
                                 0x90, 0x06, 0x01,  // stop_after_first_solution 98
                                 0xe8, 0x0a, 0x01,  // keep_all_feasible_solutions_in_presolve 173
                                 0xd0, 0x08, 0x01,  // max_presolve_iterations 138
                                 0xf0, 0x06, 0x00,  // cp_model_probing_level 110
                                 0xb8, 0x0b, 0x00,  // symmetry_level 183
                                 0xf0, 0x0c, 0x03}));  // num_workers 206
}

TEST(CpSolverResult, ParsesTheReadFieldsAndSkipsAllOthers) {
  WireWriter response;
  response.add_int(1, 3);  // INFEASIBLE
  const std::int64_t solution[] = {1, 0, -7};
  response.add_packed(2, solution);
  response.add_double(3, 12.5);
  response.add_double(4, 10.0);
  // Each unknown field must be skipped by the length its wire type implies. A wrong skip would
  // misread the fields that follow it.
  response.add_bytes(26, "log text");       // unknown length-delimited
  response.add_int(11, 42);
  response.add_int(12, 99);
  response.add_double(17, 3.0);              // unknown fixed64
  response.add_double(15, 0.25);
  response.add_bytes(20, "reason ő");
  const int core[] = {4, -3};
  response.add_packed(23, core);
  // Repeated numbers may arrive packed or one by one, and both forms add to the same list, so 8
  // comes after 4 and -3.
  response.add_int(23, 8);                   // the same field unpacked
  std::string encoded = response.bytes();
  // The tag is 31 times 8 plus 5, which is 253 and takes two bytes. Four bytes of content follow,
  // and the parser must end exactly behind them.
  encoded += bytes({0xfd, 0x01, 1, 2, 3, 4});  // unknown fixed32 (field 31)

  const CpSolverResult result = CpSolverResult::parse(encoded);
  EXPECT_EQ(result.status, CpSolverStatus::Infeasible);
  EXPECT_EQ(result.values, (std::vector<std::int64_t>{1, 0, -7}));
  EXPECT_DOUBLE_EQ(result.objective_value, 12.5);
  EXPECT_DOUBLE_EQ(result.best_objective_bound, 10.0);
  EXPECT_EQ(result.num_conflicts, 42);
  EXPECT_EQ(result.num_branches, 99);
  EXPECT_DOUBLE_EQ(result.wall_time, 0.25);
  EXPECT_EQ(result.solution_info, QStringLiteral("reason ő"));
  EXPECT_EQ(result.sufficient_assumptions_for_infeasibility,
            (std::vector<CpBoolVar>{CpBoolVar(4), CpBoolVar(-3), CpBoolVar(8)}));
  EXPECT_EQ(result.value(CpIntVar(2)), -7);
  EXPECT_FALSE(result.value(CpBoolVar(1)));
  // Variable 0 has the value 1, so its negation must read as false.
  EXPECT_FALSE(result.value(CpBoolVar(0).negated()));
}

TEST(CpSolverResult, MalformedResponseIsAHungarianError) {
  // Each input breaks one rule. In the third, 0x19 announces field 3 as a double, which needs
  // eight bytes, but only two follow.
  const std::string cases[] = {
      bytes({0x08}),                    // varint cut off
      bytes({0x12, 0x05, 0x01}),        // length beyond the end
      bytes({0x19, 0x00, 0x00}),        // double cut off
      bytes({0x0b}),                    // group wire type
      bytes({0x08, 0x09}),              // status the format does not know
      bytes({0x00, 0x00}),              // field number 0
  };
  for (const std::string& encoded : cases) {
    try {
      CpSolverResult::parse(encoded);
      ADD_FAILURE() << "accepted " << testing::PrintToString(encoded);
    } catch (const SolverError& error) {
      EXPECT_EQ(error.message(), QStringLiteral("A CP-SAT megoldó válasza nem értelmezhető."));
    }
  }
}

}  // namespace
}  // namespace zorvek
