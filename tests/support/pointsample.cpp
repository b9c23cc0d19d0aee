/*
 * Turns a text table of integer pairs into a PointTable, decoding both numbers of a record and
 * giving up with an exception at the first malformed line.
 */
#include "support/pointsample.h"

#include <QFile>
#include <QTextStream>
#include <stdexcept>

PointTable ReadPointSample(const QString& name) {
    QFile file(QStringLiteral(SKYLOOM_TEST_DATA_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("test data " + name.toStdString() + ": cannot read");
    PointTable table;
    QTextStream text(&file);
    while (!text.atEnd()) {
        const QString line = text.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        bool lonOk = false;
        bool latOk = false;
        // value() yields an empty string for an absent field, so a line with one number fails in
        // toInt instead of indexing out of range.
        const int lon = fields.value(0).toInt(&lonOk);
        const int lat = fields.value(1).toInt(&latOk);
        if (fields.size() != 2 || !lonOk || !latOk)
            throw std::runtime_error("test data " + name.toStdString() + ": bad line");
        table.append(DecodeMapDegrees(lon), DecodeMapDegrees(lat));
    }
    return table;
}
