// The tests' files: the code's common headers and the test framework.
#pragma once

#include "code.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
