-- rzhq.mdb: Personnel, pay, office expenses and electrical equipment.
-- Columns stand in the order the program relies on; no keys (rows are
-- identified by rowid). Declared types: TEXT, MEMO, SMALLINT, INTEGER, DOUBLE,
-- DATETIME, BOOLEAN.

CREATE TABLE "职员表" (
    "姓名" TEXT,
    "性别" TEXT,
    "出生日期" DATETIME,
    "专业" TEXT,
    "学历" TEXT,
    "婚姻状况" TEXT,
    "身份证号" TEXT,
    "籍贯" TEXT,
    "毕业院校" TEXT,
    "兴趣爱好" TEXT,
    "电话" TEXT,
    "照片" TEXT,
    "家庭成员" TEXT,
    "工作经历" TEXT,
    "物流行业经验" TEXT,
    "离职原因" TEXT,
    "所属部门" TEXT,
    "当前职务" TEXT,
    "升迁记录" TEXT,
    "调岗记录" TEXT,
    "特殊贡献" TEXT,
    "奖励记录" TEXT,
    "处罚记录" TEXT,
    "同事关系" TEXT,
    "企业忠诚度" TEXT,
    "入司日期" DATETIME,
    "在职状态" TEXT,
    "上级评语" TEXT
);
CREATE INDEX "ix_职员表_姓名" ON "职员表" ("姓名");

CREATE TABLE "工资固定信息" (
    "姓名" TEXT,
    "部门" TEXT,
    "职务" TEXT,
    "标准工资" INTEGER,
    "浮动工资" INTEGER,
    "奖金" INTEGER,
    "职务补贴" INTEGER,
    "交通补贴" INTEGER,
    "住房补贴" INTEGER,
    "误餐补贴" INTEGER,
    "岗位压金" INTEGER,
    "工作服压金" INTEGER
);
CREATE INDEX "ix_工资固定信息_姓名" ON "工资固定信息" ("姓名");

CREATE TABLE "工资表" (
    "姓名" TEXT,
    "部门" TEXT,
    "职务" TEXT,
    "标准工资" INTEGER,
    "浮动工资" INTEGER,
    "奖金" INTEGER,
    "职务补贴" INTEGER,
    "交通补贴" INTEGER,
    "住房补贴" INTEGER,
    "误餐补贴" INTEGER,
    "请假扣款" INTEGER,
    "迟到罚款" INTEGER,
    "早退罚款" INTEGER,
    "违规操作罚款" INTEGER,
    "个人所得税" INTEGER,
    "养老保险金" INTEGER,
    "住房公积金" INTEGER,
    "失业保险金" INTEGER,
    "医疗保险金" INTEGER,
    "应发工资" INTEGER,
    "实发工资" INTEGER,
    "发放日期" DATETIME,
    "岗位压金" INTEGER,
    "工作服压金" INTEGER
);
CREATE INDEX "ix_工资表_姓名" ON "工资表" ("姓名");
CREATE INDEX "ix_工资表_发放日期" ON "工资表" ("发放日期");

-- The five expense tables hold exactly their columns: the export writes them
-- by position.
CREATE TABLE "办公用品采购" (
    "物品名称" TEXT,
    "型号" TEXT,
    "单价" INTEGER,
    "数量" INTEGER,
    "金额" INTEGER,
    "采购地" TEXT,
    "购入日期" DATETIME,
    "经办人" TEXT
);
CREATE INDEX "ix_办公用品采购_购入日期" ON "办公用品采购" ("购入日期");

CREATE TABLE "办公用品分发" (
    "物品名称" TEXT,
    "型号" TEXT,
    "数量" INTEGER,
    "使用部门" TEXT,
    "领取日期" DATETIME,
    "领取人" TEXT
);
CREATE INDEX "ix_办公用品分发_领取日期" ON "办公用品分发" ("领取日期");

CREATE TABLE "餐饮" (
    "物品名称" TEXT,
    "购入日期" DATETIME,
    "单价" INTEGER,
    "数量" INTEGER,
    "金额" INTEGER,
    "消耗周期" INTEGER,
    "经办人" TEXT,
    "审批人" TEXT
);
CREATE INDEX "ix_餐饮_购入日期" ON "餐饮" ("购入日期");

CREATE TABLE "招待费" (
    "招待对象" TEXT,
    "招待日期" DATETIME,
    "所属单位" TEXT,
    "原因" TEXT,
    "招待项目" TEXT,
    "招待费用" INTEGER,
    "陪同人" TEXT,
    "达到效果" TEXT,
    "审批人" TEXT,
    "备注" TEXT
);
CREATE INDEX "ix_招待费_招待日期" ON "招待费" ("招待日期");

CREATE TABLE "房租水电通讯费" (
    "费用名称" TEXT,
    "缴费时间" DATETIME,
    "办理单位" TEXT,
    "费用产生人" TEXT,
    "费用承担方" TEXT,
    "缴费金额" INTEGER,
    "审批人" TEXT,
    "备注" TEXT
);
CREATE INDEX "ix_房租水电通讯费_缴费时间" ON "房租水电通讯费" ("缴费时间");

-- The export writes these eight columns by position.
CREATE TABLE "电器设备" (
    "物品编号" TEXT,
    "设备名称" TEXT,
    "型号" TEXT,
    "购置日期" DATETIME,
    "购置费用" INTEGER,
    "使用部门" TEXT,
    "责任人" TEXT,
    "备注" TEXT
);
CREATE INDEX "ix_电器设备_物品编号" ON "电器设备" ("物品编号");
