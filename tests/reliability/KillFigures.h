// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Counts the kills that the crash tests survived, and prints the figure when the tests end.
void countKillSurvived();
