// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/commportnum.h"

#include "link/latencytimer.h"
#include "link/portnames.h"
#include "model/constants.h"
#include "texts/porttexts.h"
#include "texts/usertexts.h"
#include "ui/mainwindowapi.h"
#include "ui/usermessages.h"
#include "ui/windowlook.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>

namespace qx40 {

namespace {

const QString kSelectEntry = QStringLiteral("Select a Com Port");
// Each port entry holds its COM number and whether it may be picked; the prompt holds neither.
constexpr int kComNumberRole = Qt::UserRole;
constexpr int kAvailableRole = Qt::UserRole + 1;

CommPortNum::PortSource &portSource()
{
    static CommPortNum::PortSource source = fillPortList;
    return source;
}

} // namespace

void CommPortNum::setPortSource(PortSource source)
{
    portSource() = source ? std::move(source) : PortSource(fillPortList);
}

CommPortNum::CommPortNum(MainWindowApi &main)
    : SmallWindow(main), m_prompt(new QLabel(this)), m_portList(new QComboBox(this)),
      m_portStatus(new QLabel(this))
{
    setObjectName(QStringLiteral("CommPortNum"));
    setUpFixedWindow(this, QStringLiteral("Comm Port Selection"), QSize(283, 94));

    setUpControl(m_prompt, "Label1", kLabelPoints, {14, 8, 253, 47});
    m_prompt->setWordWrap(true);
    m_prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setUpControl(m_portList, "CommPortList", kControlPoints, {48, 51, 180, 21},
                 QStringLiteral("Com port"));
    setUpControl(m_portStatus, "PortStatus", kControlPoints, {14, 75, 253, 16});
    QFont statusFont = m_portStatus->font();
    statusFont.setBold(false);
    m_portStatus->setFont(statusFont);
    m_portStatus->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    m_prompt->setBuddy(m_portList);
    m_portList->setFocus();

    connect(m_portList, &QComboBox::activated, this, &CommPortNum::onPortPicked);
    // The entry pointed at in the open list. Qt 6.8 also signals the closed list's own moves (a
    // pick, the return to the prompt), which must not wipe the reason just shown for a pick.
    connect(m_portList, &QComboBox::highlighted, this, [this](int index) {
        if (m_portList->view()->isVisible())
            showEntryStatus(index);
    });

    listPorts();
}

void CommPortNum::listPorts()
{
    m_main.hideMainWindow();
    m_portList->addItem(kSelectEntry);
    for (const PortEntry &entry : portSource()())
        addEntry(entry);
    m_portList->setCurrentIndex(0);
    m_prompt->setText(QStringLiteral("Which com port will the ") + QLatin1String(ModelName) +
                      QStringLiteral(" be connected to for programming?"));
}

void CommPortNum::addEntry(const PortEntry &entry)
{
    const int index = m_portList->count();
    m_portList->addItem(portEntryText(entry));
    QString tooltip = portEntryDetails(entry);
    const auto latency = uploadLatencyMs(entry.probe.device);
    if (latency && *latency > kLatencyWorthSayingMs)
        tooltip += QLatin1Char('\n') + adapterLatencyText(*latency);
    m_portList->setItemData(index, tooltip, Qt::ToolTipRole);
    m_portList->setItemData(index, entry.comPort, kComNumberRole);
    m_portList->setItemData(index, entry.probe.result == ProbeResult::Free, kAvailableRole);
}

void CommPortNum::onPortPicked()
{
    const int index = m_portList->currentIndex();
    const QVariant number = m_portList->itemData(index, kComNumberRole);
    if (!number.isValid())
        return;
    if (!m_portList->itemData(index, kAvailableRole).toBool()) {
        showEntryStatus(index);
        showChooseAvailablePort(this);
        m_portList->setCurrentIndex(0);
        return;
    }
    m_main.setCommPort(QString::number(number.toInt()));
    emit portChosen();
    hide();
}

void CommPortNum::showEntryStatus(int index)
{
    // One line: the device, then the reason; the whole text stays in the tooltip.
    const QString status = m_portList->itemData(index, Qt::ToolTipRole)
                               .toString()
                               .replace(QLatin1Char('\n'), QLatin1String(": "));
    m_portStatus->setToolTip(status);
    m_portStatus->setText(
        m_portStatus->fontMetrics().elidedText(status, Qt::ElideRight, m_portStatus->width()));
    // Heard whole, however short the line cuts it.
    m_portStatus->setAccessibleName(status);
}

} // namespace qx40
