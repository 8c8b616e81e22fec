#include "AccountInfoRow.h"

#include "DS.h"
#include "DSFont.h"
#include "DSPaint.h"
#include "DSText.h"
#include "PreferenceNotifier.h"

#include <QHBoxLayout>
#include <QPainter>

AccountInfoRow::AccountInfoRow(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent)
    , m_label(label) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(8);
    m_labelText = new DSText(label, DSText::Lookup::localized, DSFont::system(13, QFont::DemiBold),
                             DS::textSub(), this);
    QFont valueFont = DSFont::system(13, QFont::Bold, DSFont::Design::rounded);
    m_valueText =
        new DSText(QString(), DSText::Lookup::verbatim, valueFont, DS::textPrimary(), this);
    m_valueText->setElides(true);
    m_valueText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_labelText);
    layout->addStretch(1);
    layout->addWidget(m_valueText, 0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    PreferenceNotifier::watch(this, [this] { update(); });
    setValue(value);
}

void AccountInfoRow::setValue(const QString& value) {
    m_value = value;
    m_valueText->setText(value);
    m_valueText->setToolTip(value);
}

QString AccountInfoRow::shownLabel() const {
    return m_labelText->shownText();
}

void AccountInfoRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DS::elevated().color());
    painter.drawPath(DSPaint::continuousRoundedRect(rect(), 12));
}
