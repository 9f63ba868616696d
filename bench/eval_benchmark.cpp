// Evaluations per second of typical expressions: variables, string joins and
// comparisons, and a "#{...}" substitution of an action body.
#include <benchmark/benchmark.h>

#include <string>

#include "defs/variables.h"
#include "client/client.h"
#include "engine/substitution.h"
#include "eval/evaluate.h"
#include "support/recording_platform.h"

namespace {

using namespace zelbar;

// Holds a client whose engine already knows the variables that the expressions read, set by
// evaluating one assignment list in the constructor. Each benchmark builds its own, then repeats
// one evaluation or substitution on it. platform_ is declared before client_, which is built on it
// and must be destroyed first.
class BenchClient {
 public:
  BenchClient() : client_(platform_, SessionConfig{}) {
    Engine& e = engine();
    e.options().set(kOptionInfo, false);
    const char* setup = "$name=\"Bob\", $title=\"Brave\", @hp=45, @maxhp=60";
    evaluate_only(e, setup);
  }
  Engine& engine() { return client_.engine(); }

 private:
  testing::RecordingPlatform platform_;
  Client client_;
};

void run_expression(benchmark::State& state, const char* expression) {
  BenchClient bench;
  Engine& engine = bench.engine();
  // Tied to the engine's strings, so it is declared after bench and destroyed before it.
  DynString result(engine.strings());
  for (auto _ : state) {
    // Set back to the start on each pass, so the whole expression is evaluated again even if the
    // call moves the cursor.
    const char* cursor = expression;
    benchmark::DoNotOptimize(evaluate_to_string(engine, result, cursor));
  }
  // kIsRate divides the count by the measured time.
  state.counters["evaluations/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TypicalExpression(benchmark::State& state) {
  // The join gives "Bob the Brave", so the left side holds and the right side decides: 45 * 100 /
  // 60 is 75, above 50.
  run_expression(state, "($name + \" the \" + $title == \"Bob the Brave\") && @hp * 100 / @maxhp > 50");
}
BENCHMARK(BM_TypicalExpression);

void BM_NumericExpression(benchmark::State& state) { run_expression(state, "@hp * 100 / @maxhp > 50 && @hp != 0"); }
BENCHMARK(BM_NumericExpression);

void BM_WordCutting(benchmark::State& state) {
  run_expression(state, "(\"You see a small rabbit here.\" : 4) + \" \" + %(@hp + 1)");
}
BENCHMARK(BM_WordCutting);

void BM_SubstituteActionBody(benchmark::State& state) {
  BenchClient bench;
  Engine& engine = bench.engine();
  DynString target(engine.strings());
  // With the setup values the computed percentage is 75.
  const char* body = "say ${name} has #{@hp * 100 / @maxhp}% and @{hp} hp";
  for (auto _ : state) benchmark::DoNotOptimize(substitute_vars(engine, target, body));
  state.counters["substitutions/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SubstituteActionBody);

}  // namespace
