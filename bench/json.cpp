// JSON parse and print of a 1 MB master-data-like document: JSONObject against
// RapidJSON's DOM on the same text (RapidJSON printing with non-ASCII escaped
// as \uXXXX, as JSONObject prints).
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "BenchDocuments.h"
#include "foundation/JSONObject.h"

namespace {

const std::string& Document() {
  static const std::string doc = bench_docs::MasterDataDocument(1 << 20);
  return doc;
}

void BM_Parse_JSONObject(benchmark::State& state) {
  const std::string& doc = Document();
  for (auto _ : state) {
    auto tree = mallowfen::JSONObject::Create(doc);
    benchmark::DoNotOptimize(tree);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

void BM_Parse_RapidJSON(benchmark::State& state) {
  const std::string& doc = Document();
  for (auto _ : state) {
    rapidjson::Document d;
    d.Parse(doc.data(), doc.size());
    benchmark::DoNotOptimize(d.HasParseError());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

void BM_Print_JSONObject(benchmark::State& state) {
  auto tree = mallowfen::JSONObject::Create(Document());
  size_t size = 0;
  for (auto _ : state) {
    std::string text = tree->Print();
    size = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_Print_RapidJSON(benchmark::State& state) {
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

BENCHMARK(BM_Parse_JSONObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_RapidJSON)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Print_JSONObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Print_RapidJSON)->Unit(benchmark::kMillisecond);

}  // namespace
