#include "collection/CollectionScreens.h"

void RegisterCollectionScreens() {}
