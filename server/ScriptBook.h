#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace refserver {

// What the next request(s) of a command get instead of (or on top of) the
// server's own behaviour.
struct ScriptedReply {
  enum class Fault {
    None,          // answer `reply`
    Http500,       // HTTP status 500, no body
    Delay,         // wait `delayMs` (default 11 s, past the client's time-out), then answer
    Reset,         // drop the connection without an answer
    BrokenBase64,  // a body that is not Base64
    WrongKey,      // the reply encrypted under another pass phrase
    Raw,           // `body` as it stands, encrypted: a text that need not be JSON at all
  };
  Fault fault = Fault::None;
  // Keys laid over the reply (top level). With `replace` the command's own
  // behaviour does not run and the reply is these keys plus the flags every
  // reply carries.
  std::optional<nlohmann::json> reply;
  bool replace = false;
  int delayMs = 11000;
  std::string body;  // Raw
  int count = 1;     // how many requests of the command it serves

  static ScriptedReply Keys(nlohmann::json keys, int count = 1);
  static ScriptedReply Failure(int resultType, int resultCode, int nextSceneType,
                               std::string dialogMsg, int count = 1);
  static ScriptedReply Redirect(std::string serverIp, int count = 1);
  static ScriptedReply FaultOf(Fault fault, int count = 1);

  // Admin form: {"fault": "none|http500|delay|reset|badBase64|wrongKey|raw",
  // "reply": {...}, "replace": bool, "delayMs": n, "body": "text", "count": n}.
  static std::optional<ScriptedReply> FromJson(const nlohmann::json& j, std::string* error);
};

// A fault on a static file route.
struct FileFault {
  // Cut: the first atByte bytes, then the connection closes (the announced
  // length is the whole file's). Short: a complete reply of the first atByte
  // bytes. Corrupt: the whole file with byte atByte flipped. Pad: the whole
  // file followed by padBytes zero bytes (a picture too large to take).
  enum class Kind { NotFound, Http500, Truncate, Throttle, Stall, Cut, Short, Corrupt, Pad };
  Kind kind = Kind::NotFound;
  int count = 1;
  int bytesPerSecond = 65536;  // Throttle
  int stallMs = 120000;        // Stall: half the body, then silence this long
  int64_t atByte = -1;         // Cut, Short, Corrupt; -1: the middle of the file
  int64_t padBytes = 5 << 20;  // Pad

  // The byte a Cut, Short or Corrupt fault acts at for a body of `size`
  // bytes (within the body).
  std::size_t At(std::size_t size) const;

  // Admin form: {"fault": "404|500|truncate|throttle|stall|cut|short|corrupt|pad",
  // "count": n, "bytesPerSecond": n, "stallMs": n, "atByte": n, "padBytes": n}.
  static std::optional<FileFault> FromJson(const nlohmann::json& j, std::string* error);
};

// Whether a JSON text nests arrays and objects at most maxDepth deep. Checked
// before a text is parsed into a value that would later be copied or written
// out, which recurses once per level.
bool NestingWithin(const std::string& text, int maxDepth);

// Deeper request bodies are not JSON the game sends; they are refused as
// malformed and recorded as text only.
constexpr int kMaxJsonDepth = 64;

struct RecordedRequest {
  int64_t seq = 0;
  std::string command;
  std::string path;
  // The decrypted JSON (null when it did not parse or nests too deep) and the
  // decrypted text, with the values of the secret keys (tokens, device keys,
  // passwords, sign-in tokens) replaced by "***".
  nlohmann::json request;
  std::string text;
  nlohmann::json ToJson() const;
};

struct RecordedFile {
  int64_t seq = 0;
  std::string path;
  int status = 0;
};

// Scripted replies and faults, and the log of what the server received.
// The logs keep the newest entries only (oldest dropped first), within a
// count and a size. Thread-safe.
class ScriptBook {
 public:
  static constexpr std::size_t kMaxRecords = 20000;
  static constexpr std::size_t kMaxRecordBytes = 32u << 20;
  // The keys whose values are never kept in the log.
  static const std::vector<std::string>& SecretKeys();

  // `command` "*" serves any command.
  void Queue(const std::string& command, ScriptedReply reply);
  std::optional<ScriptedReply> Take(const std::string& command);

  // `name` is the path under the server root ("assets/android/AssetVersion.json",
  // "text/privacypolicy.txt") or a bare file name.
  void QueueFileFault(const std::string& name, FileFault fault);
  std::optional<FileFault> TakeFileFault(const std::string& path);

  void Record(const std::string& command, const std::string& path, const std::string& text);
  std::vector<RecordedRequest> Requests(int64_t afterSeq = 0) const;
  void RecordFile(const std::string& path, int status);
  std::vector<RecordedFile> Files() const;

  void Clear();

 private:
  mutable std::mutex mu_;
  std::map<std::string, std::deque<ScriptedReply>> replies_;
  std::map<std::string, std::deque<FileFault>> fileFaults_;
  std::deque<RecordedRequest> requests_;
  std::size_t requestBytes_ = 0;
  std::deque<RecordedFile> files_;
  int64_t seq_ = 0;
};

}  // namespace refserver
