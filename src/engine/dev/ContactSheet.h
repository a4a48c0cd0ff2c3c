#pragma once

#include <string>
#include <vector>

namespace engine::dev {

// One picture of many screenshots, so that a whole walk can be looked at in
// a minute: each shot scaled to `cellWidth`, in rows of `columns`, captioned
// with its name underneath. Pictures that cannot be read are left out.
// False when there is nothing to show or the sheet cannot be written.
struct ContactSheet {
  struct Shot {
    std::string file;
    std::string caption;
  };
  int columns = 6;
  int cellWidth = 180;

  bool Write(const std::vector<Shot>& shots, const std::string& out) const;
};

}  // namespace engine::dev
