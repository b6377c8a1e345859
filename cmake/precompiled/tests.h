// The tests' files: the code's common headers and the test framework. Only the system's headers: what is
// precompiled counts as a system header, whose warnings are not shown.
#pragma once

#include "code.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <gtest/gtest.h>
