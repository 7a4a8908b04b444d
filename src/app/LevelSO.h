// LevelSO: one level of the play list, a data asset naming the level's object template. The
// template is read when the level is first played: the list and the level select need only its path.
#pragma once

#include <boost/describe.hpp>

#include "host/content/LazyAssetRef.h"
#include "host/content/ObjectTemplate.h"
#include "persistence/BaseScriptableObject.h"

class LevelSO : public Vantor::BaseScriptableObject {
public:
    host::LazyAssetRef<host::ObjectTemplate> levelPrefab;

    BOOST_DESCRIBE_CLASS(LevelSO, (), (levelPrefab), (), ())
};
