#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// The trailing column of a device row, also shown by the dashboard's activations: the status dot
// ("Locked" or "Active") over the activation date.
namespace DeviceStatusColumn {

QString statusWord(bool isLocked);
QSizeF size(const QString& dateText);
// Drawn trailing-aligned and vertically centred in `rect`.
void paint(QPainter* painter, const QRectF& rect, bool isLocked, const QString& dateText);
// Where the status dot lies when painted in `rect` (for its tooltip).
QRectF badgeRect(const QRectF& rect, const QString& dateText);

} // namespace DeviceStatusColumn
