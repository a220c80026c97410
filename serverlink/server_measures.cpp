/*
 * Turns request timings and scores into the server lag, its settling toward 2.5, the quality word
 * and the availability percentage.
 */
#include "serverlink/server_measures.h"

#include <algorithm>
#include <cmath>

namespace dorva {

// Example: a request of 0.5 s lowers the lag by 0.4, and one of 6 s or more raises it by 0.5.
double LagChangeForDuration(double seconds) {
    if (seconds <= 1) return -0.4;
    if (seconds < 3) return -0.1;
    if (seconds < 6) return 0.3;
    return 0.5;
}

// Example: a lag of 12 is clamped to 10 and then stepped to 9.95, while exactly 2.5 is left
// unchanged.
void SettleServerLag(double& serverLag) {
    serverLag = std::clamp(serverLag, 0.0, 10.0);
    if (serverLag < 2.5) serverLag += 0.05;
    if (serverLag > 2.5) serverLag -= 0.05;
}

QString ServerQualityWord(double serverLag) {
    if (serverLag < 1) return QStringLiteral("výborná");
    if (serverLag < 4) return QStringLiteral("normální");
    if (serverLag < 6) return QStringLiteral("špatná");
    return QStringLiteral("hrozná");
}

QString AvailabilityText(double successScore, double failureScore) {
    if (successScore == 0 && failureScore == 0) return QStringLiteral("0%");
    // Without failures the share is whole, however the scores have decayed:
    // rounding must not turn it into "99%".
    const double percent = std::floor(successScore * (100 / (successScore + failureScore)) + 1e-9);
    return QString::number(static_cast<long long>(percent)) + QLatin1Char('%');
}

}  // namespace dorva
