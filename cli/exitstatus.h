// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The statuses and their help are the texts' own, read by the command line.
#include "texts/exitstatuses.h"
