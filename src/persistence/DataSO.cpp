#include "persistence/DataSO.h"

#include "host/core/Registration.h"

// A game class of the global namespace: its full name, the {0} of its save file, is "DataSO".
HOST_REGISTER_ASSET(DataSO, "DataSO", "DataSO");
