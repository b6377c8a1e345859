#!/usr/bin/env python3
"""The arrow check on a small tree: clean it passes; an upward or a two-way include fails with file, line
and rule."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, '..', '..', 'scripts', 'check_arrows.py')


class ArrowCheck(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        shutil.copytree(os.path.join(HERE, 'tree'), self.root, dirs_exist_ok=True)

    def tearDown(self):
        shutil.rmtree(self.root)

    def add_include(self, file, header):
        with open(os.path.join(self.root, 'src', file), 'a', encoding='utf-8') as f:
            f.write(f'#include "{header}"\n')

    def run_check(self):
        done = subprocess.run([sys.executable, CHECK, '--root', self.root], capture_output=True, text=True)
        return done.returncode, done.stdout

    def problem_lines(self, out):
        return [os.path.relpath(line, os.path.join(self.root, 'src')) for line in out.splitlines()
                if line.startswith(self.root)]

    def test_clean_tree_passes_with_records_and_patterns_read_from_below(self):
        self.assertEqual(self.run_check(), (0, ''))

    def test_upward_includes_fail_with_file_line_and_rule(self):
        cases = [
            ('kit/Button.h', 'orders/OrderScreen.h',
             'kit/Button.h:5: points up: kit/ is below orders/, so it may not include orders/OrderScreen.h'),
            ('stock/StockScreen.h', 'app/Main.h',
             'stock/StockScreen.h:5: points up: stock/ is below app/, so it may not include app/Main.h'),
        ]
        for file, header, expected in cases:
            with self.subTest(file=file):
                self.tearDown()
                self.setUp()
                self.add_include(file, header)
                code, out = self.run_check()
                self.assertEqual(code, 1)
                self.assertEqual(self.problem_lines(out), [expected])

    def test_two_folders_on_one_line_including_each_other_fail_on_both_sides(self):
        self.add_include('stock/StockScreen.h', 'orders/OrderScreen.h')
        code, out = self.run_check()
        self.assertEqual(code, 1)
        self.assertEqual(self.problem_lines(out), [
            'orders/OrderScreen.h:4: orders/ and stock/ include each other: stock/StockScreen.h',
            'stock/StockScreen.h:5: stock/ and orders/ include each other: orders/OrderScreen.h',
        ])

    def test_a_record_read_both_ways_is_no_cycle(self):
        self.add_include('stock/StockScreen.h', 'orders/OrderScreen.h')
        with open(os.path.join(self.root, 'src', 'orders', 'OrderScreen.h'), 'w', encoding='utf-8') as f:
            f.write('#include "stock/StockRecord.h"\n')
        self.assertEqual(self.run_check(), (0, ''))

    def test_a_folder_missing_from_the_order_fails(self):
        os.makedirs(os.path.join(self.root, 'src', 'extra'))
        with open(os.path.join(self.root, 'src', 'extra', 'Tool.h'), 'w', encoding='utf-8') as f:
            f.write('#include "kit/Button.h"\n')
        code, out = self.run_check()
        self.assertEqual(code, 1)
        self.assertIn('extra/Tool.h:1: folder extra/ is not in the order', out)


if __name__ == '__main__':
    unittest.main()
