#include "services/assets/DownLoadingError.h"
