"""Drives the running app only through its accessibility tree, as a screen
reader or switch user would, and audits what each screen exposes."""

import os
import subprocess
import sys
import time

import pyatspi

# Roles a person acts on; each needs a name that says what it does.
ACTIONABLE = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_LINK,
    pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER,
}
# Containers that give the controls inside them their own context: two
# cards may each have a "Share" button, but not one card twice.
CONTEXTS = {pyatspi.ROLE_PANEL, pyatspi.ROLE_GROUPING, pyatspi.ROLE_SECTION,
            pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_DIALOG, pyatspi.ROLE_PAGE_TAB_LIST}


class StepFailed(Exception):
    pass


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def children(node):
    try:
        count = node.childCount
    except Exception:
        return []
    found = []
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            child = None
        if child is not None:
            found.append(child)
    return found


def walk(node, only_showing=True):
    """Yields every node under `node` (itself included) a reader reaches."""
    stack = [node]
    while stack:
        current = stack.pop()
        if only_showing and current is not node and not showing(current):
            continue
        yield current
        stack.extend(reversed(children(current)))


def describe(node):
    try:
        return "[%s] %r" % (node.getRoleName(), node.name)
    except Exception:
        return "[gone]"


def dump(node, depth=0, out=None):
    lines = out if out is not None else []
    if depth and not showing(node):
        return lines
    lines.append("  " * depth + describe(node))
    for child in children(node):
        dump(child, depth + 1, lines)
    return lines


class App:
    """The app started with a private data and configuration folder."""

    def __init__(self, binary, home, artifacts, extra_env=None):
        self.binary = binary
        self.home = home
        self.artifacts = artifacts
        env = dict(os.environ)
        env.update({
            "XDG_DATA_HOME": os.path.join(home, "data"),
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "XDG_CACHE_HOME": os.path.join(home, "cache"),
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
        })
        env.pop("QT_QPA_PLATFORM", None)
        for name in ("FIRESTORE_EMULATOR_HOST", "FIREBASE_AUTH_EMULATOR_HOST", "FUNCTIONS_EMULATOR_HOST"):
            env.pop(name, None)
        env.update(extra_env or {})
        self.env = env
        self._install_link_recorder()
        self.process = None
        self.root = None

    def _install_link_recorder(self):
        """Web links the app opens land in a file instead of a browser, the
        way a desktop hands them to its default web browser."""
        self.opened_file = os.path.join(self.home, "opened-links.txt")
        recorder = os.path.join(self.home, "record-link.sh")
        with open(recorder, "w") as script:
            script.write('#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' % self.opened_file)
        os.chmod(recorder, 0o755)
        applications = os.path.join(self.home, "data", "applications")
        os.makedirs(applications, exist_ok=True)
        with open(os.path.join(applications, "oravel-test-browser.desktop"), "w") as entry:
            entry.write("[Desktop Entry]\nType=Application\nName=Link recorder\nExec=%s %%u\n"
                        "MimeType=x-scheme-handler/http;x-scheme-handler/https;\n" % recorder)
        os.makedirs(os.path.join(self.home, "config"), exist_ok=True)
        with open(os.path.join(self.home, "config", "mimeapps.list"), "w") as mimeapps:
            mimeapps.write("[Default Applications]\nx-scheme-handler/http=oravel-test-browser.desktop\n"
                           "x-scheme-handler/https=oravel-test-browser.desktop\n")

    def opened_links(self):
        try:
            with open(self.opened_file) as links:
                return [line.strip() for line in links if line.strip()]
        except FileNotFoundError:
            return []

    def start(self, args=()):
        self.process = subprocess.Popen([self.binary, *args], env=self.env)
        self.root = self.wait_for(lambda: self._find_app(), "the app appears on the accessibility bus", 60)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        code = self.process.returncode if self.process else 0
        self.process = None
        return code

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            try:
                if app.get_process_id() == self.process.pid:
                    return app
            except Exception:
                continue
        return None

    def wait_for(self, probe, step, timeout=15):
        deadline = time.monotonic() + timeout
        while True:
            if self.process is not None and self.process.poll() is not None:
                raise StepFailed("%s: the app exited with %s" % (step, self.process.returncode))
            try:
                found = probe()
            except Exception:
                found = None
            if found:
                return found
            if time.monotonic() > deadline:
                raise StepFailed(step)
            time.sleep(0.1)

    def windows(self):
        return [w for w in children(self.root) if showing(w)]

    def nodes(self):
        for window in self.windows():
            yield from walk(window)

    def find_all(self, role, name=None):
        return [n for n in self.nodes()
                if n.getRole() == role and (name is None or n.name == name)]

    def find(self, role, name, step=None, timeout=15):
        step = step or "a %s named %r" % (role, name)
        return self.wait_for(lambda: next(iter(self.find_all(role, name)), None), step, timeout)

    def press(self, role, name, step, timeout=15):
        node = self.find(role, name, step, timeout)
        do_action(node, step)
        return node

    def type_into(self, role, name, text, step):
        node = self.find(role, name, step)
        editable = node.queryEditableText()
        editable.setTextContents(text)
        return node

    def screenshot(self, label):
        os.makedirs(self.artifacts, exist_ok=True)
        path = os.path.join(self.artifacts, "%s.png" % "".join(c if c.isalnum() else "-" for c in label))
        subprocess.run(["import", "-window", "root", path], check=False)
        return path

    def tree(self):
        lines = []
        for window in self.windows():
            dump(window, 0, lines)
        return "\n".join(lines)


def do_action(node, step, preferred=("press", "click", "activate", "toggle", "jump")):
    try:
        actions = node.queryAction()
    except NotImplementedError:
        raise StepFailed("%s: %s has no action" % (step, describe(node)))
    names = [actions.getName(i) for i in range(actions.nActions)]
    for wanted in preferred:
        if wanted in names:
            actions.doAction(names.index(wanted))
            return
    if names:
        actions.doAction(0)
        return
    raise StepFailed("%s: %s has no action" % (step, describe(node)))


def audit(app, screen):
    """The faults of one screen: unnamed controls, and two different
    controls with one name in the same context."""
    faults = []
    for window in app.windows():
        faults += _audit_context(window, screen)
    return faults


def _audit_context(root, screen):
    faults = []
    seen = {}
    stack = list(children(root))
    while stack:
        node = stack.pop()
        if not showing(node):
            continue
        role = node.getRole()
        if role in ACTIONABLE:
            name = (node.name or "").strip()
            if not name and not _labelled(node):
                faults.append("%s: unnamed %s" % (screen, node.getRoleName()))
            elif name and role != pyatspi.ROLE_LINK:
                # Links that read the same lead to the same place.
                key = (role, name)
                if key in seen:
                    faults.append("%s: two %s controls named %r" % (screen, node.getRoleName(), name))
                seen[key] = node
        if role in CONTEXTS and (node.name or "").strip():
            faults += _audit_context(node, screen)
        else:
            stack.extend(children(node))
    return faults


def _labelled(node):
    try:
        for relation in node.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and relation.getNTargets():
                return True
    except Exception:
        pass
    return False
