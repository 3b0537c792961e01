// One trip pattern of a GTFS-JP feed's route as the display's route: stop names
// in trip order, a ticket number for each boarding fare zone, the fare from
// every ticket to every stop from fare_attributes.txt and fare_rules.txt, and
// an announcement "次は、…です。" linked to stepping for every stop after the first.
#pragma once

#include "fare/FareFile.h"
#include "tools/GtfsFeed.h"
#include "tools/RouteCsv.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace hy3 {

struct GtfsRoute
{
    QString tripId; // the trip whose stops were taken
    std::vector<StopRecord> stops;
    std::vector<TapeLine> announcements;
    int tickets = 0;
    int sameZoneCells = 0;  // cells without a rule of their own, given lowestFare
    int16_t lowestFare = 0; // the lowest fare between two stops of the trip
};

struct GtfsImport
{
    GtfsRoute route;
    std::optional<QString> error; // one line: FEED/FILE:LINE: what
    QStringList warnings;
};

// routeId and tripId as routes.txt and trips.txt write them; without a tripId
// the route must run a single trip pattern.
GtfsImport importGtfsRoute(const GtfsFeed& feed, const QString& routeId,
                           const std::optional<QString>& tripId);

} // namespace hy3
