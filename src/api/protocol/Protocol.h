#pragma once

#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include "foundation/Debug.h"
#include "foundation/JSONObject.h"

namespace mallowfen::protocol {

// The base of every API message: the request and reply JSON of one call and
// the fields every reply may carry. A subclass is named like the server
// command it sends; the name is also the last part of the request's address.
//
// Create builds the request: the common keys in a fixed order, then
// "masterVerList", then the command's own keys. Parse reads a reply: the
// common keys first (result, dialog, redirect, account wipe, the flags and
// the player data), the command's own keys only when those succeeded.
class Protocol {
 public:
  explicit Protocol(std::string n);
  Protocol();
  virtual ~Protocol();
  Protocol(const Protocol&) = delete;
  Protocol& operator=(const Protocol&) = delete;

  JSONObjectPtr joRequest;  // null until Create ran
  JSONObjectPtr joResult;   // the reply given to Parse
  int resultType = -1;
  int resultCode = -1;
  int nextSceneType = 0;
  std::string dialogMsg;
  std::string serverIp;
  std::string storeUrl;
  int newContractVerId = 0;
  int newPrivacyPolicyVerId = 0;
  std::string netErrorMsg;
  // Sent as "appVer": the sending client's version, set by the client before
  // Create.
  std::string appVer = "1.0.0";

  const std::string& name() const { return name_; }

  // Builds joRequest with the common request keys. False on any failure.
  virtual bool Create();
  // Reads the common reply keys. True when the reply is a success.
  virtual bool Parse(const JSONObjectPtr& jsonobj);

 protected:
  // Adds the command's own keys to joRequest; any exception gives false.
  template <class Fn>
  bool AddOwnKeys(Fn&& fn) {
    try {
      fn(*joRequest);
      return true;
    } catch (...) {
      Debug::LogCurrentException("api: the request " + name_ + " cannot be built and is not sent");
      return false;
    }
  }
  // Runs the base Create, then the own keys; false when either fails.
  template <class Fn>
  bool CreateWith(Fn&& fn) {
    if (!Protocol::Create()) return false;
    return AddOwnKeys(std::forward<Fn>(fn));
  }
  // Runs the base Parse, then reads the own keys; any exception gives false.
  template <class Fn>
  bool ParseWith(const JSONObjectPtr& jsonobj, Fn&& fn) {
    if (!Protocol::Parse(jsonobj)) return false;
    try {
      return ReturnsTrue(std::forward<Fn>(fn), jsonobj);
    } catch (...) {
      Debug::LogCurrentException("api: the reply of " + name_ +
                                 " cannot be read and counts as failed");
      return false;
    }
  }

 private:
  template <class Fn>
  static bool ReturnsTrue(Fn&& fn, const JSONObjectPtr& j) {
    if constexpr (std::is_same_v<decltype(fn(j)), bool>) {
      return fn(j);
    } else {
      fn(j);
      return true;
    }
  }

  std::string name_;
};

}  // namespace mallowfen::protocol
