#include "services/assets/AssetBundleHashData.h"
