#pragma once
// A catalogue read by the base loader alone, with the base's own stage and level records: for tests that
// need a level manager but nothing the game's catalogue adds.

#include "framework/LevelInfo.h"
#include "framework/LevelManagerBase.h"
#include "framework/StageInfo.h"

#include <memory>

class PlainCatalogue : public GameFramework::LevelManagerBase {
public:
    using LevelManagerBase::LevelManagerBase;
    std::unique_ptr<GameFramework::StageInfo> CreateStage() override
    {
        return std::make_unique<GameFramework::StageInfo>();
    }
    std::unique_ptr<GameFramework::LevelInfo> CreateLevel() override
    {
        return std::make_unique<GameFramework::LevelInfo>();
    }
};
