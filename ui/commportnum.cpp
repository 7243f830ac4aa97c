// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/commportnum.h"

#include "link/latencytimer.h"
#include "link/portnames.h"
#include "model/constants.h"
#include "texts/usertexts.h"
#include "ui/mainwindowapi.h"
#include "ui/openfile.h"
#include "ui/usermessages.h"
#include "ui/windowlook.h"
#include "ui/windowregistry.h"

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

std::int32_t OnlyNumbers(const QString &text)
{
    std::int32_t number = 0;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            number = number * 10 + (c.unicode() - '0');
    }
    return number;
}

void CommPortNum::setPortSource(PortSource source)
{
    portSource() = source ? std::move(source) : PortSource(fillPortList);
}

CommPortNum::CommPortNum(MainWindowApi &main)
    : SmallWindow(main), Label1(new QLabel(this)), CommPortList(new QComboBox(this)),
      PortStatus(new QLabel(this))
{
    setObjectName(QStringLiteral("CommPortNum"));
    setUpFixedWindow(this, QStringLiteral("Comm Port Selection"), QSize(283, 94));

    setUpControl(Label1, "Label1", kLabelPoints, {14, 8, 253, 47});
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setUpControl(CommPortList, "CommPortList", kControlPoints, {48, 51, 180, 21},
                 QStringLiteral("Com port"));
    setUpControl(PortStatus, "PortStatus", kControlPoints, {14, 75, 253, 16});
    QFont statusFont = PortStatus->font();
    statusFont.setBold(false);
    PortStatus->setFont(statusFont);
    PortStatus->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    Label1->setBuddy(CommPortList);
    CommPortList->setFocus();

    connect(CommPortList, &QComboBox::activated, this, &CommPortNum::CommPortList_Click);
    connect(CommPortList, &QComboBox::highlighted, this, &CommPortNum::showEntryStatus);

    Form_Load();
}

void CommPortNum::Form_Load()
{
    m_main.hideMainWindow();
    CommPortList->addItem(kSelectEntry);
    for (const PortEntry &entry : portSource()())
        addEntry(entry);
    CommPortList->setCurrentIndex(0);
    Label1->setText(QStringLiteral("Which com port will the ") + QLatin1String(ModelName) +
                    QStringLiteral(" be connected to for programming?"));
}

void CommPortNum::addEntry(const PortEntry &entry)
{
    const int index = CommPortList->count();
    CommPortList->addItem(entry.text);
    QString tooltip = entry.tooltip;
    const auto latency = latencyTimerMs(portDevice(OnlyNumbers(entry.text)));
    if (latency && *latency > kLatencyWorthSayingMs)
        tooltip += QLatin1Char('\n') + adapterLatencyText(*latency);
    CommPortList->setItemData(index, tooltip, Qt::ToolTipRole);
    CommPortList->setItemData(index, OnlyNumbers(entry.text), kComNumberRole);
    // An entry that says it is not available is refused, whatever else it says.
    CommPortList->setItemData(index, !entry.text.contains(QLatin1String("not")), kAvailableRole);
}

void CommPortNum::CommPortList_Click()
{
    const int index = CommPortList->currentIndex();
    const QVariant number = CommPortList->itemData(index, kComNumberRole);
    if (!number.isValid())
        return;
    if (!CommPortList->itemData(index, kAvailableRole).toBool()) {
        showEntryStatus(index);
        showChooseAvailablePort(this);
        CommPortList->setCurrentIndex(0);
        return;
    }
    m_main.setCommPort(QString::number(number.toInt()));
    Windows::openFile(m_main).show();
    hide();
}

void CommPortNum::showEntryStatus(int index)
{
    // One line: the device, then the reason; the whole text stays in the tooltip.
    const QString status = CommPortList->itemData(index, Qt::ToolTipRole)
                               .toString()
                               .replace(QLatin1Char('\n'), QLatin1String(": "));
    PortStatus->setToolTip(status);
    PortStatus->setText(
        PortStatus->fontMetrics().elidedText(status, Qt::ElideRight, PortStatus->width()));
    // Heard whole, however short the line cuts it.
    PortStatus->setAccessibleName(status);
}

} // namespace qx40
