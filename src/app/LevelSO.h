// LevelSO: one level of the play list, a data asset naming the level's object template.
#pragma once

#include <boost/describe.hpp>

#include "host/content/ObjectTemplate.h"
#include "persistence/BaseScriptableObject.h"

class LevelSO : public Vantor::BaseScriptableObject {
public:
    host::Ref<host::ObjectTemplate> levelPrefab;

    BOOST_DESCRIBE_CLASS(LevelSO, (), (levelPrefab), (), ())
};
