/*
 * Builds one instance on first use, thread-safely, and shares it afterwards.
 */
#include "app/title/TitlePopups.h"

TitlePopups& TitlePopups::Shared() {
  static TitlePopups shared;
  return shared;
}
