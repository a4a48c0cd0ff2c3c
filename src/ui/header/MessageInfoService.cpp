/*
 * Keeps one process-wide builder and runs it on request.
 */
#include "ui/header/MessageInfoService.h"

#include <utility>

namespace {
// Created on first use, so even registration during static initialization finds it.
MessageInfoService::Builder& Slot() {
  static MessageInfoService::Builder builder;
  return builder;
}
}  // namespace

void MessageInfoService::RegisterBuilder(Builder builder) {
  Slot() = std::move(builder);
}

MessageInfoService* MessageInfoService::Build(engine::Node& slot) {
  return Slot() ? Slot()(slot) : nullptr;
}
