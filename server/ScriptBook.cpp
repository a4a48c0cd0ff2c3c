/*
 * Holds what a test operator wants the server to do wrong or differently, and remembers what the
 * server was asked. Scripted replies and file faults are built in code or parsed from JSON, queued
 * by command or file name, and taken out oldest first until their counts run out. Incoming
 * requests pass through two maskers, one for the raw text and one for the parsed value, before
 * they enter a log of limited size. One mutex guards the queues and both logs, and a single
 * sequence counter numbers requests and files together.
 */
#include "ScriptBook.h"

#include <algorithm>

namespace refserver {

using nlohmann::json;

// Leaves `replace` false, so the command still runs and these keys are laid over its reply.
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

// `error` must point to a string, as it is written on each rejection. A field that is present with
// an unfit type, such as a text for "count", makes the JSON library's value() throw instead of
// returning nullopt, so callers have to handle both.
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
  // The body is read for a raw fault only, where an empty text is accepted; with other faults it
  // is ignored.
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
  // The limits apply whatever the fault is, so a delayMs out of range is rejected even where no
  // delay was asked for.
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
      {"404", Kind::NotFound},      {"500", Kind::Http500},     {"truncate", Kind::Truncate},
      {"throttle", Kind::Throttle}, {"stall", Kind::Stall},     {"cut", Kind::Cut},
      {"short", Kind::Short},       {"corrupt", Kind::Corrupt}, {"pad", Kind::Pad}};
  // A missing fault name becomes the empty string, which is not in the table, so unlike a scripted
  // reply a file fault has to name its kind. The names are texts: "404", not the number 404.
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
  // When absent, atByte stays -1, which At reads as the middle. There is no upper bound here
  // because the file's size is not known yet; At clamps the offset later.
  if (j.contains("atByte")) {
    if (!j["atByte"].is_number_integer() || j["atByte"].get<int64_t>() < 0) {
      *error = "atByte must be a byte offset";
      return std::nullopt;
    }
    f.atByte = j["atByte"].get<int64_t>();
  }
  if (j.contains("padBytes")) {
    if (!j["padBytes"].is_number_integer() || j["padBytes"].get<int64_t>() < 0 ||
        j["padBytes"].get<int64_t>() > (int64_t{64} << 20)) {
      *error = "padBytes must be within 0..64 MiB";
      return std::nullopt;
    }
    f.padBytes = j["padBytes"].get<int64_t>();
  }
  return f;
}

// For a body of 1000 bytes, -1 gives 500 and 5000 gives 1000 for a cut (the whole body) but 999
// for Corrupt, which needs a byte that exists. The size check keeps size - 1 from wrapping on an
// empty body; the 0 returned then points at no byte, so the caller must check for that.
std::size_t FileFault::At(std::size_t size) const {
  if (atByte < 0) return size / 2;
  std::size_t at = static_cast<std::size_t>(atByte);
  if (kind == Kind::Corrupt) return size == 0 ? 0 : std::min(at, size - 1);
  return std::min(at, size);
}

// Scans the characters without parsing or recursing, so the depth of the text costs no stack. With
// maxDepth 2, "[[1]]" passes and "[[[" fails at its third bracket. It does not check that brackets
// match; that is left to the parser.
bool NestingWithin(const std::string& text, int maxDepth) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and brackets behind it are not counted.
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

// The comparison is exact and case-sensitive, and both maskers rely on it, so a new secret key
// needs adding only to SecretKeys.
bool IsSecretKey(const std::string& key) {
  const auto& keys = ScriptBook::SecretKeys();
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The end of the JSON string token whose opening quote is at `from` (the
// index of its closing quote, or the text's size when it never closes),
// and its content with the escapes resolved as far as a key needs: \uXXXX
// of an ASCII character becomes the character, any other gives a byte that
// no key holds.
std::size_t StringToken(const std::string& text, std::size_t from, std::string* decoded) {
  std::size_t i = from + 1;
  while (i < text.size()) {
    char c = text[i];
    if (c == '"') return i;
    if (c != '\\') {
      if (decoded) decoded->push_back(c);
      ++i;
      continue;
    }
    if (i + 1 >= text.size()) return text.size();
    char e = text[i + 1];
    if (e == 'u' && i + 5 < text.size()) {
      unsigned code = 0;
      bool hex = true;
      for (std::size_t k = i + 2; k < i + 6; ++k) {
        char h = text[k];
        int v = h >= '0' && h <= '9'   ? h - '0'
                : h >= 'a' && h <= 'f' ? h - 'a' + 10
                : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                       : -1;
        if (v < 0) hex = false;
        code = code * 16 + static_cast<unsigned>(v < 0 ? 0 : v);
      }
      if (decoded)
        decoded->push_back(hex && code > 0 && code < 0x80 ? static_cast<char>(code) : '\x01');
      // With a bad digit only the backslash and the u are skipped, because one of the next four
      // characters may be the closing quote.
      i += hex ? 6 : 2;
      continue;
    }
    if (decoded) decoded->push_back(e == 'n' ? '\n' : e == 't' ? '\t' : e);
    i += 2;
  }
  return text.size();
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Masks, by key, the value of every secret key anywhere in a body's text,
// whether or not the body parses (too deep, broken UTF-8, numbers out of
// range, cut short): a key is a string token followed by a colon, compared
// with its escapes resolved. An empty text value stays (it shows that none
// was sent); objects and arrays are walked into rather than masked. The
// masked texts of four bytes or more are then masked wherever else they
// stand.
std::string MaskText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  std::vector<std::string> found;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '"') {
      out.push_back(text[i++]);
      continue;
    }
    std::string key;
    // An unclosed string yields the text's size, so the step past the closing quote is clamped.
    std::size_t end = std::min(StringToken(text, i, &key) + 1, text.size());
    out.append(text, i, end - i);
    i = end;
    std::size_t colon = i;
    while (colon < text.size() && IsSpace(text[colon]))
      ++colon;
    // The string is already copied; the main loop copies any whitespace after it.
    if (colon >= text.size() || text[colon] != ':' || !IsSecretKey(key)) continue;
    std::size_t value = colon + 1;
    while (value < text.size() && IsSpace(text[value]))
      ++value;
    out.append(text, i, value - i);
    i = value;
    if (i >= text.size()) break;
    std::size_t valueEnd;
    if (text[i] == '"') {
      std::size_t close = StringToken(text, i, nullptr);
      // i stays on the opening quote, so the next round copies the empty string like any other.
      if (close == i + 1) continue;  // ""
      std::string raw = text.substr(i + 1, close - i - 1);
      // Shorter values are masked here but not searched for elsewhere, since something like "12"
      // would match unrelated text.
      if (raw.size() >= 4) found.push_back(raw);
      valueEnd = std::min(close + 1, text.size());
    } else if (text[i] == '{' || text[i] == '[') {
      continue;
    } else {
      // A bare value runs up to whitespace, a comma or a closing bracket, and its replacement is
      // quoted: 12345 becomes "***".
      valueEnd = i;
      while (valueEnd < text.size() && !IsSpace(text[valueEnd]) && text[valueEnd] != ',' &&
             text[valueEnd] != '}' && text[valueEnd] != ']')
        ++valueEnd;
      std::string token = text.substr(i, valueEnd - i);
      if (token == "null" || token == "true" || token == "false") continue;
      if (token.size() >= 4) found.push_back(token);
    }
    out += "\"***\"";
    i = valueEnd;
  }
  for (const std::string& value : found) {
    std::vector<std::string> forms = {value};
    // A secret may stand elsewhere with other escaping, so the decoded form is searched for too:
    // ab\/cd is also looked for as ab/cd. Parsing runs without exceptions, and a value that is not
    // a valid JSON string is searched for only as it stands.
    if (json plain = json::parse("\"" + value + "\"", nullptr, false); plain.is_string()) {
      std::string decoded = plain.get<std::string>();
      if (decoded.size() >= 4 && decoded != value) forms.push_back(decoded);
    }
    // The search resumes after the three asterisks just written, so it moves forward even if the
    // value itself contains asterisks.
    for (const std::string& form : forms)
      for (auto at = out.find(form); at != std::string::npos; at = out.find(form, at + 3))
        out.replace(at, form.size(), "***");
  }
  return out;
}

// Masks the secret keys' values at any depth of a parsed request.
void MaskParsed(json& value) {
  if (value.is_array()) {
    for (auto& v : value)
      MaskParsed(v);
    return;
  }
  if (!value.is_object()) return;
  for (auto it = value.begin(); it != value.end(); ++it) {
    json& v = it.value();
    // Matches MaskText: empty texts, null and booleans stay, and containers are walked into. The
    // recursion is bounded because Record only parses texts within kMaxJsonDepth.
    if (IsSecretKey(it.key()) &&
        ((v.is_string() && !v.get<std::string>().empty()) || v.is_number())) {
      v = "***";
    } else {
      MaskParsed(v);
    }
  }
}

}  // namespace

// The text may hold bytes that are not UTF-8, on which the library's dump() throws in its default
// mode, so whoever writes this out should choose another error handler.
json RecordedRequest::ToJson() const {
  return {{"seq", seq}, {"command", command}, {"path", path}, {"request", request}, {"text", text}};
}

void ScriptBook::Queue(const std::string& command, ScriptedReply reply) {
  std::lock_guard lock(mu_);
  replies_[command].push_back(std::move(reply));
}

std::optional<ScriptedReply> ScriptBook::Take(const std::string& command) {
  std::lock_guard lock(mu_);
  // The command's own queue goes first; "*" is consulted only when that one is empty.
  for (const std::string& key : {command, std::string("*")}) {
    auto it = replies_.find(key);
    if (it == replies_.end() || it->second.empty()) continue;
    // The copy is made before the count drops. An entry with count 3 serves three calls and is
    // removed on the third, and each copy says 1 because it stands for a single request.
    ScriptedReply r = it->second.front();
    if (--it->second.front().count <= 0) it->second.pop_front();
    r.count = 1;
    return r;
  }
  return std::nullopt;
}

void ScriptBook::QueueFileFault(const std::string& name, FileFault fault) {
  std::lock_guard lock(mu_);
  // Leading slashes are dropped here and in TakeFileFault, so both sides arrive at the same key.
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
  // The full path wins over the bare name: "/text/a.txt" tries "text/a.txt", then "a.txt". At most
  // one fault is used up per call.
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
  // Parsing and masking are done before the lock is taken, so a large body does not hold up other
  // threads. A text that nests too deep is never parsed and leaves the request null.
  if (NestingWithin(text, kMaxJsonDepth)) r.request = json::parse(text, nullptr, false);
  if (r.request.is_discarded()) r.request = nullptr;
  MaskParsed(r.request);
  r.text = MaskText(r.text);
  // The parsed copy costs about as much again as the text.
  std::size_t bytes = 2 * r.text.size() + 256;
  std::lock_guard lock(mu_);
  // Numbering under the same lock as the append keeps the log in sequence order.
  r.seq = ++seq_;
  requestBytes_ += bytes;
  requests_.push_back(std::move(r));
  // Drops the oldest until both limits hold. A single text of 16 MiB counts as 32 MiB plus 256
  // bytes, which is over the limit, so it empties the log, itself included.
  while (!requests_.empty() &&
         (requests_.size() > kMaxRecords || requestBytes_ > kMaxRecordBytes)) {
    // Must mirror the cost added above, or the unsigned total would drift and could wrap.
    requestBytes_ -= 2 * requests_.front().text.size() + 256;
    requests_.pop_front();
  }
}

std::vector<RecordedRequest> ScriptBook::Requests(int64_t afterSeq) const {
  std::lock_guard lock(mu_);
  std::vector<RecordedRequest> out;
  // The bound is exclusive: passing the last number seen returns only newer entries, and since
  // numbers start at 1, the default 0 returns all that are kept.
  for (const auto& r : requests_)
    if (r.seq > afterSeq) out.push_back(r);
  return out;
}

void ScriptBook::RecordFile(const std::string& path, int status) {
  std::lock_guard lock(mu_);
  // Because the counter is shared, files and requests can be put in one order, and the numbers
  // within either log may have gaps.
  files_.push_back({++seq_, path, status});
  while (files_.size() > kMaxRecords)
    files_.pop_front();
}

std::vector<RecordedFile> ScriptBook::Files() const {
  std::lock_guard lock(mu_);
  return {files_.begin(), files_.end()};
}

// seq_ is kept, so a number a caller remembers still works with Requests: if the last entry was 7,
// the next one after clearing is 8. requestBytes_ has to be reset together with requests_.
void ScriptBook::Clear() {
  std::lock_guard lock(mu_);
  replies_.clear();
  fileFaults_.clear();
  requests_.clear();
  requestBytes_ = 0;
  files_.clear();
}

}  // namespace refserver
