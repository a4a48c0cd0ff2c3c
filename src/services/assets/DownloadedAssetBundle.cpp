#include "services/assets/DownloadedAssetBundle.h"
