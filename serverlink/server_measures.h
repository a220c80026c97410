#pragma once
// How well the server answers: scores that the executor, the dispatcher and
// the failure handler move, and the words and numbers shown from them.

#include <QString>

#include "serverlink/connection_view.h"

namespace dorva {

struct ServerMeasures {
    double SuccessScore = 0;           // +1 per dispatched reply; decays while above 1
    double FailureScore = 0;           // +1 per failed task; decays to 0
    long long ErrorCount = 0;          // failed first attempts and failed tasks
    double ServerLag = 2;              // 0 (quick) to 10 (hopeless)
    Colour IdleColour = kLightOrange;  // the light while the next task runs
};

// The change of ServerLag for a request that took `seconds` from sending to
// the end of its body.
double LagChangeForDuration(double seconds);

// After every attempt: ServerLag into 0..10, then a step toward 2.5.
void SettleServerLag(double& serverLag);

// "výborná" below 1, "normální" below 4, "špatná" below 6, else "hrozná".
QString ServerQualityWord(double serverLag);

// The share of dispatched replies among dispatched and failed, whole percent;
// "0%" before either happened.
QString AvailabilityText(double successScore, double failureScore);

}  // namespace dorva
