// JSON parse and print: JSONObject against RapidJSON's DOM on the same text in
// the same run (RapidJSON printing with non-ASCII escaped as \uXXXX, as
// JSONObject prints). Rows: parse of a 1 MB master-data-like document, parse
// of the reference server's whole master-data reply (about 72 KB, every
// table), print of the 1 MB tree. Each benchmark runs nine times for at least
// 0.2 s each, the repetitions of all of them interleaved; after the usual
// listing a table gives each row's medians and their ratio.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "BenchDocuments.h"
#include "foundation/JSONObject.h"

#if HAVE_REFSERVER
#include "Content.h"
#include "MasterData.h"
#include "Operator.h"
#endif

namespace {

const std::string& Document() {
  static const std::string doc = bench_docs::MasterDataDocument(1 << 20);
  return doc;
}

// The reply the reference server sends for every master table at once, as it
// goes on the wire (compact, non-ASCII as \u escapes). Without the server, a
// generated document of the same size stands in.
const std::string& MasterDataReply() {
  static const std::string reply = [] {
#if HAVE_REFSERVER
    const refserver::Content content = refserver::Content::Load(refserver::Content::DefaultPath());
    const refserver::OperatorSettings op;
    const refserver::MasterData master(content, op);
    nlohmann::json r = {{"resultType", 0},
                        {"resultCode", 0},
                        {"needDispButton", true},
                        {"isDispAtt", false},
                        {"needDispAutoDeckButton", true},
                        {"currentDate", "2026/12/28 09:00:00"}};
    r["masterVerList"] = master.FullVersionList();
    r["masterDataInfo"] = master.MasterDataInfo(refserver::MasterData::TableNames());
    return r.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
#else
    return bench_docs::MasterDataDocument(72 * 1024);
#endif
  }();
  return reply;
}

void ParseJSONObject(benchmark::State& state, const std::string& doc) {
  for (auto _ : state) {
    auto tree = mallowfen::JSONObject::Create(doc);
    benchmark::DoNotOptimize(tree);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

void ParseRapidJSON(benchmark::State& state, const std::string& doc) {
  for (auto _ : state) {
    rapidjson::Document d;
    d.Parse(doc.data(), doc.size());
    benchmark::DoNotOptimize(d.HasParseError());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

void BM_Parse1MB_JSONObject(benchmark::State& state) {
  ParseJSONObject(state, Document());
}
void BM_Parse1MB_RapidJSON(benchmark::State& state) {
  ParseRapidJSON(state, Document());
}
void BM_ParseReply_JSONObject(benchmark::State& state) {
  ParseJSONObject(state, MasterDataReply());
}
void BM_ParseReply_RapidJSON(benchmark::State& state) {
  ParseRapidJSON(state, MasterDataReply());
}

void BM_Print1MB_JSONObject(benchmark::State& state) {
  auto tree = mallowfen::JSONObject::Create(Document());
  size_t size = 0;
  for (auto _ : state) {
    std::string text = tree->Print();
    size = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_Print1MB_RapidJSON(benchmark::State& state) {
  rapidjson::Document d;
  d.Parse(Document().data(), Document().size());
  size_t size = 0;
  for (auto _ : state) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::ASCII<>> writer(
        buffer);
    d.Accept(writer);
    std::string text(buffer.GetString(), buffer.GetSize());
    size = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

#define JSON_BENCH(fn)                \
  BENCHMARK(fn)                       \
      ->Unit(benchmark::kMicrosecond) \
      ->Repetitions(9)                \
      ->MinTime(0.2)                  \
      ->DisplayAggregatesOnly(true)
JSON_BENCH(BM_Parse1MB_JSONObject);
JSON_BENCH(BM_Parse1MB_RapidJSON);
JSON_BENCH(BM_ParseReply_JSONObject);
JSON_BENCH(BM_ParseReply_RapidJSON);
JSON_BENCH(BM_Print1MB_JSONObject);
JSON_BENCH(BM_Print1MB_RapidJSON);

struct Row {
  const char* label;
  const char* ours;
  const char* reference;
  double goal;
};

const Row kRows[] = {
    {"parse, 1 MB master-data document", "BM_Parse1MB_JSONObject", "BM_Parse1MB_RapidJSON", 2.0},
    {"parse, master-data reply", "BM_ParseReply_JSONObject", "BM_ParseReply_RapidJSON", 1.5},
    {"print, 1 MB", "BM_Print1MB_JSONObject", "BM_Print1MB_RapidJSON", 1.5},
};

// The console listing as usual, keeping each benchmark's CPU time: the
// median when it ran repeatedly, else the run itself.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = run.run_name.function_name;
      const double us = run.GetAdjustedCPUTime();
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median") medians_[name] = us;
      } else {
        single_[name].push_back(us);
      }
    }
  }

  void PrintRatios() const {
    std::printf(
        "\nJSONObject against RapidJSON, CPU time in this run (median of the repetitions)\n");
    std::printf("%-36s %14s %14s %8s %6s\n", "row", "JSONObject", "RapidJSON", "ratio", "goal");
    for (const Row& row : kRows) {
      const double ours = Time(row.ours);
      const double ref = Time(row.reference);
      if (ours <= 0 || ref <= 0) continue;
      const double ratio = ours / ref;
      std::printf("%-36s %11.1f us %11.1f us %7.2fx %4s%.1fx%s\n", row.label, ours, ref, ratio,
                  "<= ", row.goal, ratio <= row.goal ? "" : "  (over)");
    }
    std::printf("master-data reply: %zu bytes\n", MasterDataReply().size());
  }

 private:
  double Time(const std::string& name) const {
    if (auto it = medians_.find(name); it != medians_.end()) return it->second;
    auto it = single_.find(name);
    if (it == single_.end() || it->second.empty()) return 0;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }

  std::map<std::string, double> medians_;
  std::map<std::string, std::vector<double>> single_;
};

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Both sides free all they took at the end of each iteration. With glibc's
  // default thresholds, whether that memory goes back to the system (and is
  // faulted in again by the next iteration) depends on where it sat in the
  // heap, which moved either side's time by up to half from run to run.
  // Fixed thresholds keep the freed memory for the next iteration on both.
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
#endif
  // Repetitions of the two sides interleaved, so that a change of the
  // machine's load during the run falls on both.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  if (std::none_of(args.begin(), args.end(), [](const char* a) {
        return std::string_view(a).starts_with("--benchmark_enable_random_interleaving");
      })) {
    args.insert(args.begin() + 1, interleave.data());
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
