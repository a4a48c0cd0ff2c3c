#include "services/assets/BundleAsset.h"
