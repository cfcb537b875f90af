#!/usr/bin/env python3
"""Every tool of the tools panel, end to end: none that works is shown as still to come.

Run by CTest from the repository root: tools_catalogue_e2e.py PROGRAM. Exits 77 (skipped) when
Xvfb or the shared corpus is missing. With a document open, each group of the list of all tools
is opened in turn and each of its rows read: a row showing a milestone must not be one whose job
a registered command does (its label is a command's label, or the last words of one), and
clicking it must say when it ships rather than run anything. The Use JavaScript group is saved
as e2e_tools_javascript.png in the build folder: a group keeps its own milestone while the tools
it lists run today.
"""

import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation_e2e import (settle, run_on_xvfb, CORPUS, active_document, check, poll,  # noqa: E402
                            running_program, save_screenshot, labelled, click_widget)

SAMPLE = os.path.join(CORPUS, "structure", "minimal.pdf")
# Groups whose page is drawn by their own controls rather than the rows of the catalogue: the
# page grid's tools, the stamp picker and the measurement panel (the window tests run their
# entries' commands).
OWN_PAGES = {"Organize pages", "Add a stamp", "Measure objects"}
GROUP_STATUSES = ("Available", "Planned for milestone", "Optional")


def buttons(driver, label):
    return [w for w in labelled(driver, label) if w.get("role") == "Button"]


def group_rows(driver):
    found = driver.ok("ui.inspect", {"role": "button", "limit": 5000})["widgets"]
    return [w for w in found if (w.get("description") or "").startswith(GROUP_STATUSES)]


def tool_rows(driver):
    found = driver.ok("ui.inspect", {"role": "button", "limit": 5000})["widgets"]
    return [w for w in found if w.get("value") and " \u2014 " in (w.get("description") or "")]


def folded(label):
    return label.removesuffix("\u2026").lower()


def back_to_list(driver):
    back = buttons(driver, "Back to all tools") or labelled(driver, "All tools", "Tab")
    if back:
        click_widget(driver, back[0])
    poll("the list of all tools", lambda: labelled(driver, "All tools", "Label"))
    more = buttons(driver, "View more")
    if more:
        click_widget(driver, more[0])
        poll("the whole list", lambda: not buttons(driver, "View more"))


def walk_group(driver, program, title, commands):
    """Opens the group and checks each row; the number of rows read."""
    back_to_list(driver)
    row = poll(f"the {title!r} row", lambda: [w for w in group_rows(driver)
                                              if w["label"] == title])[0]
    click_widget(driver, row)
    poll(f"the {title!r} page", lambda: driver.state()["left_panel"].startswith("Tool("))
    settle(driver)
    rows = tool_rows(driver)
    check(rows or title in OWN_PAGES, f"no tool rows in {title!r}")
    if title == "Use JavaScript":
        save_screenshot(driver, program, "e2e_tools_javascript.png")
        # The group keeps its milestone while the tools it lists run today.
        check(labelled(driver, "Coming in milestone M6. Items marked Ready work today."),
              "the JavaScript group without its milestone notice")
    for tool in rows:
        pill = tool["value"]
        # "{label} — {command}", a refused tool's too (its reason comes when it is clicked).
        check("\n" not in tool["description"], f"{tool['description']!r} holds more than the command")
        command = tool["description"].rsplit(" \u2014 ", 1)[1]
        # "Unavailable": a command the document refuses (no comments to flatten, say).
        if pill in ("Ready", "AI", "Unavailable"):
            check(pill == "AI" or command in commands, f"{command} {pill} without a command")
            continue
        label = folded(tool["label"])
        for other, other_label in commands.items():
            name = folded(other_label)
            check(name != label and not name.endswith(" " + label),
                  f"{command} {tool['label']!r} shows {pill} while {other} does its job")
        check(command not in commands, f"{command} runs but shows {pill}")
        click_widget(driver, tool)
        poll(f"the notice of {command}",
             lambda: driver.state()["notice"] == f"`{command}` ships in milestone {pill}")
    return len(rows)


def run(program, temp, display):
    opened = os.path.join(temp, "tools.pdf")
    shutil.copyfile(SAMPLE, opened)
    with running_program(program, temp, display) as (app, driver):
        # Tall enough for the whole list of groups and the longest group: rows out of sight
        # are not drawn, so they could not be read.
        driver.ok("ui.resize", {"width": 1400, "height": 2000})
        driver.ok("ui.open", {"path": opened})
        poll("the document shown", lambda: active_document(driver.state(), "tools.pdf"))
        commands = {c["id"]: c["label"] for c in driver.ok("ui.commands")["commands"]}
        back_to_list(driver)
        titles = [w["label"] for w in group_rows(driver)]
        check(len(titles) == 23, f"{len(titles)} groups listed")
        walked = sum(walk_group(driver, program, title, commands) for title in titles)
        check(walked >= 120, f"only {walked} tool rows walked")
        driver.ok("ui.quit")


def main():
    return run_on_xvfb("tools_catalogue", ("Xvfb",), True, run)


if __name__ == "__main__":
    sys.exit(main())
