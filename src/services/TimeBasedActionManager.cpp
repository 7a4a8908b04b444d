/*
 * Runs configured jobs when the game enters a kind of scene. The scene-change event leads to
 * checkJobs(), which queues the due jobs of that scene, and CheckPendingJobs() then takes them one
 * by one, records them in the preferences and calls their listeners with a continuation. Calling
 * the continuation starts the next job. pendingJobs, _jobRunning and _runToken carry the queue's
 * state between these steps, and the records under GetKey() decide whether a job is due again.
 */
#include "services/TimeBasedActionManager.h"

#include <memory>

#include "core/EventHandler.h"
#include "core/VantorConstants.h"
#include "core/VantorExtensions.h"
#include "host/core/Registration.h"
#include "host/device/NetworkReachability.h"
#include "host/files/Preferences.h"
#include "host/scene/World.h"
#include "util/Utils.h"

HOST_REGISTER_COMPONENT(Vantor::TimeBasedActionManager, "TimeBasedActionManager", "Vantor::TimeBasedActionManager");
HOST_REGISTER_ENUM(Vantor::TimeBasedActionManager::JobScene);

namespace Vantor {

using Job = TimeBasedActionManager::Job;
using Condition = TimeBasedActionManager::Condition;

void OnJobCompletedEvent::invoke(const Continuation& continuation) const {
    // Works on a copy, so a listener may add or remove listeners during the loop without
    // invalidating it; such changes count from the next invoke().
    const std::vector<Listener> held = _listeners;
    for (const Listener& l : held) host::guardedCall([&] { l(continuation); });
}

const char* TimeBasedActionManager::nameOf(JobScene v) {
    switch (v) {
        case JobScene::MENU:
            return "MENU";
        case JobScene::INGAME:
            return "INGAME";
        case JobScene::ENDGAME:
            return "ENDGAME";
    }
    return "";
}

// These names become part of the preference keys in GetKey(). Renaming one would make jobs already
// recorded look as if they had not run.
const char* TimeBasedActionManager::nameOf(Condition::Type v) {
    switch (v) {
        case Condition::Type::NONE:
            return "NONE";
        case Condition::Type::ONE_TIME:
            return "ONE_TIME";
        case Condition::Type::FREQUENCY:
            return "FREQUENCY";
    }
    return "";
}

// Follows the type's name in the key of a one-time job, so these texts must stay stable as well.
const char* TimeBasedActionManager::nameOf(Condition::OneTimeConditions v) {
    switch (v) {
        case Condition::OneTimeConditions::NONE:
            return "NONE";
        case Condition::OneTimeConditions::MIN_LEVEL:
            return "MIN_LEVEL";
        case Condition::OneTimeConditions::PLAY_TIME:
            return "PLAY_TIME";
        case Condition::OneTimeConditions::AFTER_DAYS:
            return "AFTER_DAYS";
    }
    return "";
}

// Follows the type's name in the key of a frequency job and must stay stable too.
const char* TimeBasedActionManager::nameOf(Condition::FrequencyConditions v) {
    switch (v) {
        case Condition::FrequencyConditions::NONE:
            return "NONE";
        case Condition::FrequencyConditions::LEVEL_BASED:
            return "LEVEL_BASED";
        case Condition::FrequencyConditions::PLAY_TIME:
            return "PLAY_TIME";
        case Condition::FrequencyConditions::AFTER_DAYS:
            return "AFTER_DAYS";
    }
    return "";
}

// For jobKey "rate" with ONE_TIME and MIN_LEVEL the key is TAG followed by
// "rateONE_TIMEMIN_LEVEL". Scene, group and level limits are not part of it, so jobs that share
// jobKey and condition names also share one record.
std::string Job::GetKey() const {
    std::string key = std::string(TAG) + jobKey + nameOf(condition.conditionType);
    if (condition.conditionType == Condition::Type::ONE_TIME)
        key += nameOf(condition.oneTimeCondition);
    else if (condition.conditionType == Condition::Type::FREQUENCY)
        key += nameOf(condition.frequencyCondition);
    return key;
}

// The listeners are not compared: entries that differ only there are the same job to queued().
bool Job::sameJobAs(const Job& o) const {
    return condition == o.condition && jobScene == o.jobScene && jobKey == o.jobKey && groupId == o.groupId &&
           minLevel == o.minLevel && maxLevel == o.maxLevel && minPlayTime == o.minPlayTime &&
           afterDays == o.afterDays && levelInterval == o.levelInterval && connectionNeeds == o.connectionNeeds &&
           expend == o.expend;
}

void TimeBasedActionManager::onEnable() {
    VantorExtensions::addListener(*this, VantorConstants::Events::ON_JOB_SCENE_CHANGE,
                                  EventHandler<JobScene>::bind<&TimeBasedActionManager::onJobSceneChange>(this));
}

// Has to name the same event and method as onEnable(), so that the removal matches the listener
// added there.
void TimeBasedActionManager::onDisable() {
    VantorExtensions::removeListener(*this, VantorConstants::Events::ON_JOB_SCENE_CHANGE,
                                     EventHandler<JobScene>::bind<&TimeBasedActionManager::onJobSceneChange>(this));
}

void TimeBasedActionManager::onJobSceneChange(host::Object*, Event<JobScene>& eventData) {
    checkJobs(eventData.data());
}

void TimeBasedActionManager::checkJobs(JobScene scene) {
    // Due jobs are added in list order behind those still waiting from earlier scenes. isDue()
    // sees the ones added earlier in this loop, so the group rule in intervalTest() also holds
    // within one pass.
    for (const Job& job : jobs)
        if (job.jobScene == scene && isDue(job) && !queued(job)) pendingJobs.push_back(job);
    // A new scene kind restarts the queue: a job whose listeners never continued is given up, and
    // its continuation, should it come late, no longer runs the queue.
    _jobRunning = false;
    ++_runToken;
    CheckPendingJobs();
}

bool TimeBasedActionManager::queued(const Job& job) const {
    for (const Job& p : pendingJobs)
        if (p.sameJobAs(job)) return true;
    return false;
}

bool TimeBasedActionManager::connectionTest(const Job& job) const {
    // Jobs without connection needs pass without reachability being asked.
    return !job.connectionNeeds ||
           host::Reachability::internetReachability() != host::NetworkReachability::NotReachable;
}

bool TimeBasedActionManager::intervalTest(const Job& job) const {
    // 64-bit, so that extreme levels cannot overflow the difference.
    std::int64_t level = dataSo.level;
    // The level at which the job last ran, as stored by CheckPendingJobs(). The default of 0 means
    // that a job without a record is not due at level 0.
    std::int64_t last = host::Preferences::getInt(job.GetKey(), 0);
    std::int64_t distance = level - std::int64_t(job.minLevel);
    // With minLevel 5 and levelInterval 3, level 8 gives 3 % 3 = 0 and passes, while level 9 gives
    // 1 and fails. Interval 0 passes only at minLevel itself, and -1 passes at every level;
    // handling 0 apart also avoids a division by zero.
    std::int64_t r = job.levelInterval == 0 ? distance : job.levelInterval == -1 ? 0 : distance % job.levelInterval;
    // The comparison with the last level stops a second run when the same scene kind comes up
    // again before the level changes.
    if (r != 0 || level == last) return false;
    // maxLevel is exclusive and 0 means no limit: with 10, level 9 is the last that passes.
    if (job.maxLevel != 0 && level >= job.maxLevel) return false;
    // Only one job of a group may wait at a time; group 0 is no group. A job that is already
    // running has left the queue and does not block its group.
    if (job.groupId != 0)
        for (const Job& p : pendingJobs)
            if (p.groupId == job.groupId) return false;
    return true;
}

bool TimeBasedActionManager::isDue(const Job& job) const {
    const Condition& c = job.condition;
    switch (c.conditionType) {
        case Condition::Type::NONE:
            // Due at each check of its scene, since this type leaves no record and is not tested
            // for level or connection.
            return c.frequencyCondition == Condition::FrequencyConditions::LEVEL_BASED;
        case Condition::Type::ONE_TIME:
            // 1 is the mark CheckPendingJobs() writes when it takes the job from the queue.
            if (host::Preferences::getInt(job.GetKey(), 0) == 1) return false;
            if (c.oneTimeCondition == Condition::OneTimeConditions::MIN_LEVEL)
                return dataSo.level >= job.minLevel && connectionTest(job);
            if (c.oneTimeCondition == Condition::OneTimeConditions::PLAY_TIME)
                return job.minPlayTime <= float(Utils::getMinutesFrom(dataSo.initialPlayTime)) && connectionTest(job);
            return false;
        case Condition::Type::FREQUENCY:
            // LEVEL_BASED is the one frequency condition that can be due here; the others give
            // false.
            return c.frequencyCondition == Condition::FrequencyConditions::LEVEL_BASED && intervalTest(job) &&
                   connectionTest(job);
    }
    return false;
}

void TimeBasedActionManager::CheckPendingJobs() {
    // One job at a time: the next starts only when the running one continues.
    if (_jobRunning || pendingJobs.empty()) return;
    // Moved into a local because listeners may reach the queue while the job runs, for example
    // through a new scene check.
    Job job = std::move(pendingJobs.front());
    pendingJobs.pop_front();

    const Condition& c = job.condition;
    bool record = true;
    // The record is made before the listeners are called, so a job counts as run once it starts,
    // even if no listener continues. One-time jobs store 1, level-based ones the current level.
    if (c.conditionType == Condition::Type::ONE_TIME &&
        (c.oneTimeCondition == Condition::OneTimeConditions::MIN_LEVEL ||
         c.oneTimeCondition == Condition::OneTimeConditions::PLAY_TIME))
        host::Preferences::setInt(job.GetKey(), 1);
    else if (c.conditionType == Condition::Type::FREQUENCY &&
             c.frequencyCondition == Condition::FrequencyConditions::LEVEL_BASED)
        host::Preferences::setInt(job.GetKey(), dataSo.level);
    else
        record = false;
    // Written through at once: a job must not run again because the game ended before a save.
    if (record) host::Preferences::save();

    if (job.onJobComplete.listenerCount() == 0) return;  // the rest waits for the next scene change
    // Flag and token are set before the listeners are called, because one may continue at once,
    // inside invoke(), and so start the next job from there.
    _jobRunning = true;
    std::uint64_t token = ++_runToken;
    // Shared by all copies of the continuation: when a job has two listeners, the first call moves
    // the queue on and later ones do nothing.
    auto fired = std::make_shared<bool>(false);
    // The continuation may be kept longer than this component lives, so it holds a reference that
    // can be tested instead of a bare pointer.
    host::Ref<TimeBasedActionManager> self(this);
    job.onJobComplete.invoke([self, token, fired] {
        if (*fired) return;
        *fired = true;
        TimeBasedActionManager* manager = self.get();
        // A job started with token 4 is outdated once checkJobs() raises the token to 5; its late
        // continuation stops here and cannot clear the flag of a newer job.
        if (!manager || manager->_runToken != token) return;
        manager->_jobRunning = false;
        manager->CheckPendingJobs();
    });
}

}  // namespace Vantor
