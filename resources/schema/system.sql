-- system.mdb: Operator accounts and the document serial numbers.
-- Columns stand in the order the program relies on; no keys (rows are
-- identified by rowid). Declared types: TEXT, MEMO, SMALLINT, INTEGER, DOUBLE,
-- DATETIME, BOOLEAN.

-- Read and written by column position: keep the order. 密码 holds a salted hash.
CREATE TABLE "操作员" (
    "登陆帐号" TEXT,
    "姓名" TEXT,
    "密码" TEXT,
    "级别" TEXT,
    "权限" TEXT,
    "部门" TEXT,
    "最后登陆时间" DATETIME,
    "登陆次数" INTEGER DEFAULT 0
);
CREATE INDEX "ix_操作员_登陆帐号" ON "操作员" ("登陆帐号");

-- The next number of each kind (9 characters); only the first row is used.
CREATE TABLE "累加单号值" (
    "业务单号" TEXT,
    "检货号" TEXT,
    "发货清单号" TEXT,
    "调度单号" TEXT
);
INSERT INTO "累加单号值" ("业务单号", "检货号", "发货清单号", "调度单号")
    VALUES ('YW2600000', 'JH2600000', 'FH2600000', 'DD2600000');

-- Documents of each kind saved since the counts were last reset; first row only.
CREATE TABLE "开单次数" (
    "业务单号" INTEGER,
    "检货号" INTEGER,
    "发货清单号" INTEGER,
    "调度单号" INTEGER
);
INSERT INTO "开单次数" ("业务单号", "检货号", "发货清单号", "调度单号") VALUES (0, 0, 0, 0);

-- Start values last saved on the settings page, read and written by position
-- (1 to 4); 编号 is not used by the program. A row is added when it is empty.
-- It starts with the numbers 累加单号值 starts with, so the settings page
-- shows the numbers in use.
CREATE TABLE "单号起始值" (
    "编号" INTEGER,
    "业务单号" TEXT,
    "检货号" TEXT,
    "发货清单号" TEXT,
    "调度单号" TEXT
);
INSERT INTO "单号起始值" ("编号", "业务单号", "检货号", "发货清单号", "调度单号")
    VALUES (1, 'YW2600000', 'JH2600000', 'FH2600000', 'DD2600000');
