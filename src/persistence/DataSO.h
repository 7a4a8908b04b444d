// DataSO: the game's player data, the one asset that must be entry 0 of the database's list (its
// file, DataSO_0.sdata, also carries the saved data version). Adds nothing to BaseDataSO.
#pragma once

#include <boost/describe.hpp>

#include "persistence/BaseDataSO.h"

class DataSO : public Vantor::BaseDataSO {
public:
    BOOST_DESCRIBE_CLASS(DataSO, (Vantor::BaseDataSO), (), (), ())
};
