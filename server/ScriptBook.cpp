#include "ScriptBook.h"

namespace refserver {

using nlohmann::json;

ScriptedReply ScriptedReply::Keys(json keys, int count) {
  ScriptedReply r;
  r.reply = std::move(keys);
  r.count = count;
  return r;
}

ScriptedReply ScriptedReply::Failure(int resultType, int resultCode, int nextSceneType,
                                     std::string dialogMsg, int count) {
  ScriptedReply r;
  r.reply = json{{"resultType", resultType},
                 {"resultCode", resultCode},
                 {"nextSceneType", nextSceneType},
                 {"dialogMsg", std::move(dialogMsg)}};
  r.replace = true;
  r.count = count;
  return r;
}

ScriptedReply ScriptedReply::Redirect(std::string serverIp, int count) {
  ScriptedReply r;
  r.reply = json{{"resultType", 1}, {"resultCode", 4}, {"serverIp", std::move(serverIp)}};
  r.replace = true;
  r.count = count;
  return r;
}

ScriptedReply ScriptedReply::FaultOf(Fault fault, int count) {
  ScriptedReply r;
  r.fault = fault;
  r.count = count;
  return r;
}

std::optional<ScriptedReply> ScriptedReply::FromJson(const json& j, std::string* error) {
  if (!j.is_object()) {
    *error = "script entry must be an object";
    return std::nullopt;
  }
  ScriptedReply r;
  std::string fault = j.value("fault", std::string("none"));
  static const std::map<std::string, Fault> faults = {
      {"none", Fault::None},   {"http500", Fault::Http500},        {"delay", Fault::Delay},
      {"reset", Fault::Reset}, {"badBase64", Fault::BrokenBase64}, {"wrongKey", Fault::WrongKey},
      {"raw", Fault::Raw}};
  auto it = faults.find(fault);
  if (it == faults.end()) {
    *error = "unknown fault " + fault;
    return std::nullopt;
  }
  r.fault = it->second;
  if (j.contains("reply")) {
    if (!j["reply"].is_object()) {
      *error = "reply must be an object";
      return std::nullopt;
    }
    r.reply = j["reply"];
  }
  if (r.fault == Fault::Raw) {
    if (!j.contains("body") || !j.at("body").is_string()) {
      *error = "a raw reply needs a body text";
      return std::nullopt;
    }
    r.body = j.at("body").get<std::string>();
  }
  r.replace = j.value("replace", false);
  r.delayMs = j.value("delayMs", 11000);
  r.count = j.value("count", 1);
  if (r.count < 1 || r.delayMs < 0 || r.delayMs > 600000) {
    *error = "count must be at least 1 and delayMs within 0..600000";
    return std::nullopt;
  }
  return r;
}

std::optional<FileFault> FileFault::FromJson(const json& j, std::string* error) {
  if (!j.is_object()) {
    *error = "file fault must be an object";
    return std::nullopt;
  }
  static const std::map<std::string, Kind> kinds = {
      {"404", Kind::NotFound},      {"500", Kind::Http500},    {"truncate", Kind::Truncate},
      {"throttle", Kind::Throttle}, {"stall", Kind::Stall},    {"cut", Kind::Cut},
      {"short", Kind::Short},       {"corrupt", Kind::Corrupt}};
  std::string name = j.value("fault", std::string());
  auto it = kinds.find(name);
  if (it == kinds.end()) {
    *error = "unknown file fault " + name;
    return std::nullopt;
  }
  FileFault f;
  f.kind = it->second;
  f.count = j.value("count", 1);
  f.bytesPerSecond = j.value("bytesPerSecond", 65536);
  f.stallMs = j.value("stallMs", 120000);
  if (f.count < 1 || f.bytesPerSecond < 1 || f.stallMs < 0 || f.stallMs > 600000) {
    *error = "count and bytesPerSecond must be positive, stallMs within 0..600000";
    return std::nullopt;
  }
  if (j.contains("atByte")) {
    if (!j["atByte"].is_number_integer() || j["atByte"].get<int64_t>() < 0) {
      *error = "atByte must be a byte offset";
      return std::nullopt;
    }
    f.atByte = j["atByte"].get<int64_t>();
  }
  return f;
}

std::size_t FileFault::At(std::size_t size) const {
  if (atByte < 0) return size / 2;
  std::size_t at = static_cast<std::size_t>(atByte);
  if (kind == Kind::Corrupt) return size == 0 ? 0 : std::min(at, size - 1);
  return std::min(at, size);
}

bool NestingWithin(const std::string& text, int maxDepth) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

const std::vector<std::string>& ScriptBook::SecretKeys() {
  static const std::vector<std::string> keys = {"token",         "deviceKey", "clientDeviceKey",
                                                "password",      "answer",    "accessToken",
                                                "appleResponse", "pushKey"};
  return keys;
}

namespace {

// Replaces the secret values in the parsed request and everywhere in the text.
void MaskSecrets(json& request, std::string& text) {
  if (!request.is_object()) return;
  for (const auto& key : ScriptBook::SecretKeys()) {
    auto it = request.find(key);
    if (it == request.end() || !it->is_string()) continue;
    std::string value = it->get<std::string>();
    // An empty value hides nothing, and a log that keeps it shows that none
    // was sent.
    if (value.empty()) continue;
    *it = "***";
    if (value.size() < 4) continue;
    for (std::string form : {value, json(value).dump().substr(1)}) {
      if (form.back() == '"') form.pop_back();
      for (auto at = text.find(form); at != std::string::npos; at = text.find(form, at + 3))
        text.replace(at, form.size(), "***");
    }
  }
}

}  // namespace

json RecordedRequest::ToJson() const {
  return {{"seq", seq}, {"command", command}, {"path", path}, {"request", request}, {"text", text}};
}

void ScriptBook::Queue(const std::string& command, ScriptedReply reply) {
  std::lock_guard lock(mu_);
  replies_[command].push_back(std::move(reply));
}

std::optional<ScriptedReply> ScriptBook::Take(const std::string& command) {
  std::lock_guard lock(mu_);
  for (const std::string& key : {command, std::string("*")}) {
    auto it = replies_.find(key);
    if (it == replies_.end() || it->second.empty()) continue;
    ScriptedReply r = it->second.front();
    if (--it->second.front().count <= 0) it->second.pop_front();
    r.count = 1;
    return r;
  }
  return std::nullopt;
}

void ScriptBook::QueueFileFault(const std::string& name, FileFault fault) {
  std::lock_guard lock(mu_);
  std::string key = name;
  while (!key.empty() && key.front() == '/')
    key.erase(key.begin());
  fileFaults_[key].push_back(fault);
}

std::optional<FileFault> ScriptBook::TakeFileFault(const std::string& path) {
  std::lock_guard lock(mu_);
  std::string full = path;
  while (!full.empty() && full.front() == '/')
    full.erase(full.begin());
  auto slash = full.rfind('/');
  std::string base = slash == std::string::npos ? full : full.substr(slash + 1);
  for (const std::string& key : {full, base}) {
    auto it = fileFaults_.find(key);
    if (it == fileFaults_.end() || it->second.empty()) continue;
    FileFault f = it->second.front();
    if (--it->second.front().count <= 0) it->second.pop_front();
    return f;
  }
  return std::nullopt;
}

void ScriptBook::Record(const std::string& command, const std::string& path,
                        const std::string& text) {
  RecordedRequest r;
  r.command = command;
  r.path = path;
  r.text = text;
  if (NestingWithin(text, kMaxJsonDepth)) r.request = json::parse(text, nullptr, false);
  if (r.request.is_discarded()) r.request = nullptr;
  MaskSecrets(r.request, r.text);
  // The parsed copy costs about as much again as the text.
  std::size_t bytes = 2 * r.text.size() + 256;
  std::lock_guard lock(mu_);
  r.seq = ++seq_;
  requestBytes_ += bytes;
  requests_.push_back(std::move(r));
  while (!requests_.empty() &&
         (requests_.size() > kMaxRecords || requestBytes_ > kMaxRecordBytes)) {
    requestBytes_ -= 2 * requests_.front().text.size() + 256;
    requests_.pop_front();
  }
}

std::vector<RecordedRequest> ScriptBook::Requests(int64_t afterSeq) const {
  std::lock_guard lock(mu_);
  std::vector<RecordedRequest> out;
  for (const auto& r : requests_)
    if (r.seq > afterSeq) out.push_back(r);
  return out;
}

void ScriptBook::RecordFile(const std::string& path, int status) {
  std::lock_guard lock(mu_);
  files_.push_back({++seq_, path, status});
  while (files_.size() > kMaxRecords)
    files_.pop_front();
}

std::vector<RecordedFile> ScriptBook::Files() const {
  std::lock_guard lock(mu_);
  return {files_.begin(), files_.end()};
}

void ScriptBook::Clear() {
  std::lock_guard lock(mu_);
  replies_.clear();
  fileFaults_.clear();
  requests_.clear();
  requestBytes_ = 0;
  files_.clear();
}

}  // namespace refserver
